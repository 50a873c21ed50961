/*
 * Pins down the reference counting behind rs_ptr and RWeakPtr. Strong pointers count inside the
 * object itself, while weak pointers share a separate record that holds the target and a weak
 * count; the last strong release deletes the object and clears the record's target. Objects report
 * their destruction to an atomic counter, so both the single-threaded and the racing cases can
 * check that deletion happens exactly once. The cases that initialise or tear down the static
 * record pool go through runIsolated.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/RObject.h"
#include "engine/core/RScopedLock.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"
#include "tests/engine/core/RunIsolated.h"

namespace {

// Counts its destructions so that tests see exactly-once deletion.
class Counted : public RObject {
public:
    // With a null counter the destruction goes unreported. Otherwise the counter must outlive the
    // object, because the destructor writes through the pointer, so tests declare it before the
    // pointers.
    explicit Counted(std::atomic<int>* deaths = nullptr) : m_deaths(deaths) {}
    ~Counted() override {
        if (m_deaths) {
            ++*m_deaths;
        }
    }
    // Read back through a locked weak pointer to see that the object is still intact.
    int value = 7;

private:
    // The implicit copy constructor copies this pointer, so a copy reports to the same counter as
    // its original.
    std::atomic<int>* m_deaths;
};

// Adds nothing of its own; it exists to give the pointer conversions a deeper class to start from.
class Derived : public Counted {
public:
    using Counted::Counted;
};

TEST(RObjectTest, CountsStartAtZeroAndFollowTheStrongPointers) {
    std::atomic<int> deaths{0};
    auto* raw = new Counted(&deaths);
    EXPECT_EQ(raw->refCount(), 0);
    {
        rs_ptr<Counted> a(raw);
        EXPECT_EQ(raw->refCount(), 1);
        rs_ptr<Counted> b = a;
        EXPECT_EQ(raw->refCount(), 2);
        // A move hands the reference over: the count stays at 2 and b becomes null.
        rs_ptr<Counted> c(std::move(b));
        EXPECT_EQ(raw->refCount(), 2);
        EXPECT_FALSE(b);
        c.reset();
        EXPECT_EQ(raw->refCount(), 1);
        EXPECT_EQ(deaths, 0);
    }
    // The pointer a was the last holder, so raw dangles from here on.
    EXPECT_EQ(deaths, 1);
}

TEST(RObjectTest, SelfAssignmentChangesNoCount) {
    std::atomic<int> deaths{0};
    rs_ptr<Counted> a(new Counted(&deaths));
    rs_ptr<Counted> b = a;
    // Through references, as self-assignment happens in real code.
    rs_ptr<Counted>& sameA = a;
    rs_ptr<Counted>& sameB = b;
    a = sameA;
    a = a.get();
    a = b;
    // A self-move that emptied b would leave the count at 1 instead of 2.
    b = std::move(sameB);
    EXPECT_EQ(a->refCount(), 2);
    RWeakPtr<Counted> w(a);
    RWeakPtr<Counted> w2 = w;
    RWeakPtr<Counted>& sameW = w;
    w = sameW;
    w = w2;
    EXPECT_EQ(w.record()->weakCount(), 2);
    EXPECT_EQ(deaths, 0);
}

TEST(RObjectTest, AssignmentReleasesTheOldTargetExactlyOnce) {
    std::atomic<int> firstDeaths{0};
    std::atomic<int> secondDeaths{0};
    rs_ptr<Counted> p(new Counted(&firstDeaths));
    Counted* second = new Counted(&secondDeaths);
    p = second;
    EXPECT_EQ(firstDeaths, 1);
    EXPECT_EQ(second->refCount(), 1);
    rs_ptr<Counted> other(new Counted(&firstDeaths));
    p = other;
    EXPECT_EQ(secondDeaths, 1);
    // Both objects made with firstDeaths report to the same counter. The second one is still held
    // by other here, so it dies only at the reset below, which brings the counter to 2.
    p = nullptr;
    other.reset();
    EXPECT_EQ(firstDeaths, 2);
}

TEST(RObjectTest, ConvertsToBasePointers) {
    std::atomic<int> deaths{0};
    rs_ptr<Derived> d(new Derived(&deaths));
    rs_ptr<Counted> base = d;
    // The move takes over base's reference, so d and object make two.
    rs_ptr<RObject> object = std::move(base);
    EXPECT_EQ(d->refCount(), 2);
    EXPECT_TRUE(object == d);
    d.reset();
    // The last reference is typed RObject, so deletion reaches Counted's destructor only through
    // the virtual destructor.
    object.reset();
    EXPECT_EQ(deaths, 1);
}

TEST(RObjectTest, TheLastReleaseDeletesOnceAndTheWeakPointerThenLocksToNull) {
    std::atomic<int> deaths{0};
    rs_ptr<Counted> strong(new Counted(&deaths));
    RWeakPtr<Counted> weak(strong);
    // This raw pointer stays valid after the object dies only because weak still holds the record.
    RWeakPtrSharedData* record = weak.record();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->target(), strong.get());
    {
        // Locking adds a strong reference. The scope ends it, so that the later reset of strong
        // really is the last release.
        rs_ptr<Counted> locked = weak.lock();
        ASSERT_TRUE(locked);
        EXPECT_EQ(locked->value, 7);
        EXPECT_EQ(strong->refCount(), 2);
    }
    strong.reset();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(weak.lock());
    // The record outlives its object and is cleared, not freed.
    EXPECT_EQ(record->target(), nullptr);
    EXPECT_EQ(record->weakCount(), 1);
}

TEST(RObjectTest, TheLastWeakPointerFreesTheRecordAndANewOneMakesAFreshRecord) {
    rs_ptr<Counted> strong(new Counted);
    {
        RWeakPtr<Counted> weak(strong);
        RWeakPtr<Counted> copy(weak);
        EXPECT_EQ(weak.record(), copy.record());
        EXPECT_EQ(weak.record()->weakCount(), 2);
    }
    // The object no longer points at a record: the next weak pointer counts
    // from one on a new record.
    RWeakPtr<Counted> again(strong);
    ASSERT_NE(again.record(), nullptr);
    // A new record may land at the address of the freed one, so the count is checked and not the
    // address.
    EXPECT_EQ(again.record()->weakCount(), 1);
    EXPECT_EQ(again.lock().get(), strong.get());
}

TEST(RObjectTest, NullPointersAreValidEverywhere) {
    rs_ptr<Counted> none;
    RWeakPtr<Counted> weak(none);
    EXPECT_EQ(weak.record(), nullptr);
    EXPECT_FALSE(weak.lock());
    RWeakPtr<Counted> copy = weak;
    copy.reset();
    none.reset();
    EXPECT_TRUE(none == nullptr);
}

// Eight threads copying and releasing the same objects must leave every
// count exact: one lost update would leak or double-delete.
TEST(RObjectTest, EightThreadsCopyingAndReleasingKeepEveryCountRight) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 1000000;
    std::atomic<int> deaths{0};
    std::vector<rs_ptr<Counted>> shared;
    for (int i = 0; i < 4; ++i) {
        shared.emplace_back(new Counted(&deaths));
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&shared, t] {
            for (int i = 0; i < kRounds; ++i) {
                // Adding t starts neighbouring threads on different objects: in round 0, thread 0
                // takes object 0 and thread 5 takes object 1. Each round raises and lowers one
                // object's count twice.
                rs_ptr<Counted> copy = shared[size_t(i + t) % shared.size()];
                rs_ptr<Counted> second = copy;
                second.reset();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const rs_ptr<Counted>& p : shared) {
        EXPECT_EQ(p->refCount(), 1);
    }
    EXPECT_EQ(deaths, 0);
    shared.clear();
    EXPECT_EQ(deaths, 4);
}

// Copies of an object that no weak pointer observes do not wait for the
// reference-count lock: they finish while another thread holds it.
TEST(RObjectTest, StrongCopiesWithoutAWeakRecordDoNotTakeTheCountLock) {
    std::atomic<int> deaths{0};
    rs_ptr<Counted> strong(new Counted(&deaths));
    std::atomic<bool> held{false};
    std::atomic<bool> copied{false};
    std::atomic<bool> gaveUp{false};
    std::thread holder([&] {
        // Held until the lambda returns, so gaveUp is decided while the lock is still taken.
        RScopedLock hold(RObject::s_refCountLock);
        held = true;
        // Bounded, so that a copy that does wait ends the test as a failure
        // rather than a hang.
        for (int i = 0; i < 10000 && !copied.load(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        gaveUp = !copied.load();
    });
    // Without this wait the copies could finish before the lock is taken, and the test would prove
    // nothing.
    while (!held.load()) {
    }
    for (int i = 0; i < 1000; ++i) {
        rs_ptr<Counted> copy = strong;
        rs_ptr<Counted> second;
        second = copy;
    }
    EXPECT_EQ(strong->refCount(), 1);
    // Must come before the join: otherwise the holder runs through all its 10000 sleeps and
    // reports that it gave up.
    copied = true;
    holder.join();
    EXPECT_FALSE(gaveUp.load());
    strong.reset();
    EXPECT_EQ(deaths.load(), 1);
}

// A lock racing the final release either gets a live object or null, never
// a dying one.
TEST(RObjectTest, WeakLockRacingTheFinalReleaseNeverRevivesTheObject) {
    constexpr int kRounds = 20000;
    for (int round = 0; round < kRounds; ++round) {
        std::atomic<int> deaths{0};
        rs_ptr<Counted> strong(new Counted(&deaths));
        RWeakPtr<Counted> weak(strong);
        std::atomic<bool> go{false};
        std::thread locker([&] {
            while (!go.load()) {
            }
            rs_ptr<Counted> locked = weak.lock();
            if (locked) {
                EXPECT_EQ(locked->value, 7);
                EXPECT_EQ(deaths.load(), 0);
            }
        });
        // Released right before the reset, so that the lock and the final release overlap as
        // closely as possible.
        go = true;
        strong.reset();
        locker.join();
        // Checked only after the join: if the lock won, the locker's pointer may be the last one,
        // and the object then dies on that thread.
        ASSERT_EQ(deaths.load(), 1);
        ASSERT_FALSE(weak.lock());
    }
}

TEST(RObjectTest, ACopiedObjectStartsWithoutReferences) {
    rs_ptr<Counted> original(new Counted);
    RWeakPtr<Counted> weak(original);
    // Lives on the stack, so no rs_ptr may hold it: the last release would delete it.
    Counted copy(*original);
    EXPECT_EQ(copy.refCount(), 0);
    EXPECT_EQ(original->refCount(), 1);
    // The copy has no record of its own: its first weak pointer makes one.
    rs_ptr<Counted> shared(new Counted(copy));
    RWeakPtr<Counted> other(shared);
    // A shared record would tie the two objects together, and the death of one would clear the
    // other's weak pointers.
    EXPECT_NE(other.record(), weak.record());
}

TEST(RObjectTest, WeakRecordsComeFromTheirPoolOnceItIsInitialised) {
    runIsolated([] {
        // Four records fit in a chunk, so the fifth object's record forces a second. Records too
        // large for two pointers' worth of block would bypass the pool and leave the count at 1.
        ASSERT_TRUE(RWeakPtrSharedData::s_pool.init("RWeakPtrSharedData", 0, sizeof(void*) * 2, 4));
        std::vector<rs_ptr<Counted>> objects;
        std::vector<RWeakPtr<Counted>> weaks;
        for (int i = 0; i < 5; ++i) {
            objects.emplace_back(new Counted);
            weaks.emplace_back(objects.back());
        }
        EXPECT_EQ(RWeakPtrSharedData::s_pool.chunkCount(), 2);
        objects.clear();
        for (const RWeakPtr<Counted>& weak : weaks) {
            EXPECT_FALSE(weak.lock());
        }
    });
}

TEST(RObjectTest, WeakPointersNeitherCountNorFreeAfterThePoolIsTornDown) {
    runIsolated([] {
        ASSERT_TRUE(RWeakPtrSharedData::s_pool.init("RWeakPtrSharedData", 0, 64, 16));
        rs_ptr<Counted> strong(new Counted);
        RWeakPtr<Counted> weak(strong);
        // Torn down on purpose while weak and strong are both still in use.
        RWeakPtrSharedData::s_pool.freeAll();
        // The record's memory is gone with the pool: nothing may touch it.
        RWeakPtr<Counted> copy(weak);
        copy.reset();
        weak.reset();
        // After the teardown a weak pointer to a live object gets no record at all, unlike in the
        // cases above that never initialise the pool.
        EXPECT_FALSE(RWeakPtr<Counted>(rs_ptr<Counted>(new Counted)).record());
    });
}

}  // namespace
