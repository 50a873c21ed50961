#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/RSystem.h"
#include "engine/core/RTaskQueue.h"
#include "engine/fs/RFileMode.h"
#include "engine/render/CreateTextureTask.h"
#include "engine/render/RTexture.h"
#include "engine/render/RTextureFuture.h"
#include "engine/render/RTextureRequest.h"
#include "engine/render/RTextureRequestState.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTestContext.h"
#include "tools/image/RtexWriter.h"

namespace {

std::string rtexFile(uint16_t width, uint16_t height, bool withPixels = true)
{
    qx::tools::RtexWriter::Options options;
    options.width = width;
    options.height = height;
    options.format = 2;
    options.pitch = static_cast<int16_t>(width * 4);
    const std::vector<uint8_t> pixels(withPixels ? size_t{width} * height * 4 : 0, 0x5A);
    const std::vector<uint8_t> file = qx::tools::RtexWriter::write(options, pixels.data(), pixels.size());
    return std::string(file.begin(), file.end());
}

// Counts its runs and notes the thread of the last; finishes after `runs`
// runs (0: never).
class CountingTask : public RTask {
public:
    CountingTask(uint64_t owner, int32_t finishAfter) : RTask(owner), m_finishAfter(finishAfter) {}
    std::atomic<int32_t> runs{0};
    std::atomic<uint64_t> thread{0};

protected:
    int32_t run() override
    {
        thread.store(RSystem::currentThreadId());
        return ++runs == m_finishAfter ? 1 : 0;
    }

private:
    const int32_t m_finishAfter;
};

// Spins until the condition holds or 10 s have passed.
template <class Condition>
bool eventually(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

class RTextureRequestTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        FsTestRoot::SetUp();
        put("/tex/page.rtex", rtexFile(4, 2));
        // A header that promises pixels the file does not hold.
        put("/tex/corrupt.rtex", rtexFile(64, 64, false));
    }

    static RTaskQueue& mainQueue()
    {
        RTaskQueue* queue = RTaskQueue::findByThread(RSystem::mainThreadId());
        if (!queue) {
            // The first post to the main thread makes its queue.
            rs_ptr<CountingTask> first(new CountingTask(RSystem::mainThreadId(), 1));
            RTask::post(first.get());
            queue = RTaskQueue::findByThread(RSystem::mainThreadId());
            queue->runPending();
        }
        return *queue;
    }
};

} // namespace

TEST_F(RTextureRequestTest, OnTheMainThreadTheFirstTurnCompletesIt)
{
    // A task that never finishes counts the turns of the wait loop, each of
    // which runs the caller's queue once. The page comes from a package in
    // memory: a file read would run the queue while it waits.
    RMemfsWriter writer;
    writer.add(u"/page.rtex", rtexFile(4, 2));
    const rs_ptr<RMemBlock> package = blockOf(writer.write(RMemfsWriter::Options()).document);
    rs_ptr<CountingTask> turns(new CountingTask(RSystem::mainThreadId(), 0));
    RTaskQueue& queue = mainQueue();
    ASSERT_TRUE(RTask::post(turns.get()));
    const rs_ptr<RTexture> texture = RTexture::requestFromFile(u"/page.rtex", package, nullptr, 0);
    queue.removeTask(turns.get());
    ASSERT_TRUE(texture);
    EXPECT_NE(texture->glName(), 0u);
    EXPECT_EQ(texture->format(), 2u);
    EXPECT_EQ(texture->imageWidth(), 4);
    EXPECT_EQ(turns->runs.load(), 1);
}

TEST_F(RTextureRequestTest, FromAWorkerTheMainThreadMakesTheTexture)
{
    RTaskQueue& queue = mainQueue();
    const size_t idle = queue.pendingCount();
    std::atomic<uint64_t> workerId{0};
    std::atomic<bool> done{false};
    rs_ptr<RTexture> texture;
    std::thread worker([&] {
        RTaskQueue own(RSystem::currentThreadId(), u"worker");
        workerId.store(RSystem::currentThreadId());
        texture = RTexture::requestFromFile(u"/tex/page.rtex", nullptr, nullptr, 0);
        done.store(true);
    });
    // The worker has read the file and posted the task to the main thread.
    ASSERT_TRUE(eventually([&] { return workerId.load() != 0 && queue.pendingCount() > idle; }));
    // While it waits, the worker keeps serving its own queue.
    rs_ptr<CountingTask> served(new CountingTask(workerId.load(), 1));
    ASSERT_TRUE(RTask::post(served.get()));
    EXPECT_TRUE(eventually([&] { return served->runs.load() == 1; }));
    EXPECT_EQ(served->thread.load(), workerId.load());
    EXPECT_FALSE(done.load());
    // Only the main thread, serving its queue, makes the GL texture.
    qx::test::GlCallRecorder recorder;
    EXPECT_TRUE(eventually([&] {
        queue.runPending();
        return done.load();
    }));
    worker.join();
    ASSERT_TRUE(texture);
    EXPECT_NE(texture->glName(), 0u);
    EXPECT_GE(recorder.count("glTexImage2D"), 1u);
}

TEST_F(RTextureRequestTest, FilesThatDoNotMakeATextureGiveNull)
{
    const int32_t live = RTextureRequestState::liveCount();
    EXPECT_FALSE(RTexture::requestFromFile(u"/tex/missing.rtex", nullptr, nullptr, 0));
    EXPECT_FALSE(RTexture::requestFromFile(u"/tex/corrupt.rtex", nullptr, nullptr, 0));
    EXPECT_EQ(RTextureRequestState::liveCount(), live);
}

TEST_F(RTextureRequestTest, TheStateLivesUntilBothSidesLetGo)
{
    const int32_t live = RTextureRequestState::liveCount();
    {
        const RTextureRequest request;
        const RTextureFuture future(request);
        RTextureRequestState* state = request.futureState();
        EXPECT_EQ(RTextureRequestState::liveCount(), live + 1);
        RTexture::postCreateTask(request, u"/tex/missing.rtex", RFileMode::kLoader, RTexture::kFormatAsStored, true,
                                 nullptr, nullptr, 0);
        // Both sides of the request, the future, and the task's copy.
        EXPECT_EQ(state->refCount(), 5);
        EXPECT_FALSE(future.isReady());
        mainQueue().runPending();
        EXPECT_TRUE(future.isReady());
        EXPECT_FALSE(future.result());
        EXPECT_EQ(state->refCount(), 3);
        EXPECT_FALSE(state->task());
    }
    EXPECT_EQ(RTextureRequestState::liveCount(), live);
}

TEST_F(RTextureRequestTest, TheFirstDeliveryIsKept)
{
    const RTextureRequest request;
    const RTextureFuture future(request);
    const rs_ptr<RTexture> first(new RTexture());
    const rs_ptr<RTexture> second(new RTexture());
    request.deliver(first);
    request.deliver(second);
    request.deliver(nullptr);
    EXPECT_TRUE(future.isReady());
    EXPECT_EQ(future.result(), first);
}

TEST_F(RTextureRequestTest, ATaskDroppedUnrunDeliversNull)
{
    // What a main queue that refuses or abandons the task does to it.
    const std::string bytes = rtexFile(4, 2);
    const RTextureRequest request;
    const RTextureFuture future(request);
    {
        rs_ptr<RTask> task(new CreateTextureTask(request, blockOf(std::vector<uint8_t>(bytes.begin(), bytes.end())),
                                                 RTexture::kFormatAsStored, true));
        request.setTask(task);
        EXPECT_FALSE(future.isReady());
    }
    EXPECT_TRUE(future.isReady());
    EXPECT_FALSE(future.result());
    // With its task gone, helping waits for nothing.
    future.help();
}
