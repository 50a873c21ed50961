#include <gtest/gtest.h>

#include <string>

#include "platform/arcade/ArcadeCore.h"
#include "platform/arcade/ArcadePyne.h"
#include "platform/arcade/ArcadeTestControl.h"

namespace arcade = qx::arcadelib;
namespace control = qx::arcadelib::testControl;

namespace {

class ArcadeCardReaderTest : public ::testing::Test {
protected:
    void SetUp() override { control::reset(); }
    void TearDown() override { control::reset(); }

    static void frames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            arcade::Core_execute();
    }

    // Busy for exactly `count` more frames, then idle.
    static void expectBusyFor(int32_t count, const char* what)
    {
        for (int32_t i = 0; i < count; ++i) {
            EXPECT_TRUE(arcade::Pyne_isBusy()) << what << ", frame " << i;
            arcade::Core_execute();
        }
        EXPECT_FALSE(arcade::Pyne_isBusy()) << what;
    }

    static std::u16string accessCode()
    {
        arcade::PyneAccessCode record;
        if (!arcade::Pyne_getAccessCode(record))
            return u"(none)";
        return record.code;
    }
};

const std::u16string kCode = u"01234567890123456789";

}

TEST_F(ArcadeCardReaderTest, ReadsAPresentedCardForItsFrames)
{
    ASSERT_TRUE(arcade::Pyne_start());
    EXPECT_FALSE(arcade::Pyne_start()) << "a read is already under way";
    frames(5);
    EXPECT_TRUE(arcade::Pyne_isBusy()) << "waiting for a card";
    int32_t id = 0;
    EXPECT_FALSE(arcade::Pyne_getPyneId(id));
    control::presentCard({4711, kCode, true, 0, 0, 3});
    expectBusyFor(3, "reading");
    EXPECT_FALSE(arcade::Pyne_hasError());
    EXPECT_FALSE(arcade::Pyne_hasConfirm());
    ASSERT_TRUE(arcade::Pyne_getPyneId(id));
    EXPECT_EQ(id, 4711);
    EXPECT_EQ(accessCode(), kCode);
    EXPECT_TRUE(arcade::Pyne_isMobile());
}

TEST_F(ArcadeCardReaderTest, AccessCodeRecordHoldsAtMostTwentyUnits)
{
    arcade::Pyne_start();
    control::presentCard({1, kCode + u"ABCDE", false, 0, 0, 1});
    frames(1);
    arcade::PyneAccessCode record;
    std::fill(std::begin(record.header), std::end(record.header), uint8_t{0xAA});
    ASSERT_TRUE(arcade::Pyne_getAccessCode(record));
    EXPECT_EQ(std::u16string(record.code), kCode);
    EXPECT_EQ(record.code[20], u'\0');
    EXPECT_EQ(record.header[0], 0) << "the record is filled whole";
}

TEST_F(ArcadeCardReaderTest, ConfirmationHoldsUntilAcceptedOrCancelled)
{
    for (const bool accept : {true, false}) {
        control::reset();
        ASSERT_TRUE(arcade::Pyne_start());
        control::presentCard({7, kCode, false, 2, 0, 2});
        frames(2);
        for (int32_t i = 0; i < 10; ++i) {
            ASSERT_TRUE(arcade::Pyne_hasConfirm()) << i;
            EXPECT_EQ(arcade::Pyne_getConfirm(), 2);
            EXPECT_TRUE(arcade::Pyne_isBusy());
            arcade::Core_execute();
        }
        int32_t id = 0;
        EXPECT_FALSE(arcade::Pyne_getPyneId(id)) << "no result before the answer";
        if (accept) {
            EXPECT_TRUE(arcade::Pyne_acceptConfirm());
            EXPECT_FALSE(arcade::Pyne_hasConfirm());
            EXPECT_FALSE(arcade::Pyne_isBusy());
            EXPECT_TRUE(arcade::Pyne_getPyneId(id));
            EXPECT_EQ(id, 7);
        } else {
            EXPECT_TRUE(arcade::Pyne_cancel());
            EXPECT_FALSE(arcade::Pyne_hasConfirm());
            expectBusyFor(arcade::ArcadeCardReader::kCancelFrames, "cancelling");
            EXPECT_FALSE(arcade::Pyne_getPyneId(id));
            EXPECT_FALSE(arcade::Pyne_acceptConfirm());
        }
    }
}

TEST_F(ArcadeCardReaderTest, ErrorsAndAMissingReaderAreReported)
{
    ASSERT_TRUE(arcade::Pyne_start());
    control::presentCard({7, kCode, false, 2, 2, 1});
    frames(1);
    EXPECT_FALSE(arcade::Pyne_isBusy());
    EXPECT_FALSE(arcade::Pyne_hasConfirm()) << "an error ends the read";
    EXPECT_TRUE(arcade::Pyne_hasError());
    EXPECT_EQ(arcade::Pyne_getErrorCategory(), 2);
    int32_t id = 0;
    EXPECT_FALSE(arcade::Pyne_getPyneId(id));
    ASSERT_TRUE(arcade::Pyne_start());
    EXPECT_FALSE(arcade::Pyne_hasError()) << "a new read clears it";
    control::setReaderDetected(false);
    EXPECT_FALSE(arcade::Pyne_isReaderDetected());
    arcade::Pyne_cancel();
    frames(arcade::ArcadeCardReader::kCancelFrames);
    EXPECT_FALSE(arcade::Pyne_start()) << "no reader, no read";
}

TEST_F(ArcadeCardReaderTest, CancelEndsIdleAfterItsFrames)
{
    ASSERT_TRUE(arcade::Pyne_start());
    control::presentCard({7, kCode, false, 0, 0, 10});
    frames(4);
    EXPECT_TRUE(arcade::Pyne_cancel());
    expectBusyFor(arcade::ArcadeCardReader::kCancelFrames, "cancelling");
    int32_t id = 0;
    EXPECT_FALSE(arcade::Pyne_getPyneId(id));
    EXPECT_FALSE(arcade::Pyne_hasError());
    frames(20);
    EXPECT_FALSE(arcade::Pyne_isBusy()) << "the card being read went with the cancel";
    EXPECT_TRUE(arcade::Pyne_cancel()) << "nothing to cancel";
    EXPECT_FALSE(arcade::Pyne_isBusy());
}
