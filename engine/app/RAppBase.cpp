/*
 * Drives the application's main loop: the adapter's idle callback leads to tick(), which paces the
 * frame, measures the elapsed time and turns it into a speed. runFrame() adds that speed to an
 * accumulator and runs a whole number of fixed update() steps from it, and the adapter's draw
 * callback then leads to drawFrame(). The static callbacks find the object through one global
 * pointer and do nothing unless it has started and the call is on the main thread. start() must
 * succeed before run(), and shutdown() undoes it.
 */
#include "engine/app/RAppBase.h"

#include "engine/app/RAppInputService.h"
#include "engine/app/RAppMovieService.h"
#include "engine/app/RAppRenderer.h"
#include "engine/app/RAppSoundService.h"
#include "engine/app/RGraphicApiAdapter.h"
#include "engine/app/RKeepAliveList.h"
#include "engine/app/RWglEventThread.h"
#include "engine/core/RMathUtil.h"
#include "engine/core/RMemBlock.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTaskQueue.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace {

std::atomic<RAppBase*> g_app{nullptr};
std::atomic<bool> g_dialogOpen{false};
std::atomic<const uint8_t*> g_builtinData{nullptr};
std::atomic<int32_t> g_builtinSize{0};

// 60 / 1001000 in single precision: one 59.94-Hz frame of microseconds is
// speed 1.0.
constexpr double kSpeedPerUs = 5.9940059661865236e-05;
// The sums restart once the count has gone past this number, so a window holds up to 61 samples.
constexpr int32_t kStatisticsWindow = 60;

void runOwnQueue()
{
    if (RTaskQueue* queue = RTaskQueue::findByThread(RSystem::currentThreadId()))
        queue->runPending();
}

// For 1283 this gives 1284 upwards and 1280 downwards; a multiple of 4 stays as it is.
int32_t toMultipleOf4(int32_t v, bool up)
{
    if (up)
        return (v + 3) & ~3;
    return v & ~3;
}

// The application that an adapter callback may drive: it exists, has
// started and the call is on the main thread.
RAppBase* callbackTarget()
{
    RAppBase* app = g_app.load();
    if (!RSystem::isMainThread() || !app || !app->isStarted())
        return nullptr;
    return app;
}

} // namespace

// m_sleepUntil is set only where the system has a fine sleep; while it is empty, tick() falls back
// on the millisecond m_sleep. The object becomes the current application as the last step,
// replacing an earlier one.
RAppBase::RAppBase()
    : m_clock([] { return RSystem::getMicroseconds(); }), m_sleep([](uint32_t ms) { RSystem::sleepPumping(ms); })
{
    if (RSystem::hasFineSleep())
        m_sleepUntil = [](uint64_t dueUs) { RSystem::sleepUntilPumping(dueUs); };
    g_app.store(this);
}

RAppBase::~RAppBase()
{
    // Clears the global only if it still points here, so destroying an older application does not
    // unregister a newer one.
    RAppBase* self = this;
    g_app.compare_exchange_strong(self, nullptr);
    // A worker left running (no shutdown) would hold itself alive forever.
    if (m_workerThread) {
        m_workerThread->requestStop();
        m_workerThread->join();
        m_workerThread.reset();
    }
    m_builtinLoader.reset();
}

// Only the pointer is stored, and start() wraps the same bytes, so the image has to outlive its
// use. Null data forces the size to 0 whatever was passed.
void RAppBase::setBuiltinPackage(const uint8_t* data, int32_t size)
{
    g_builtinData.store(data);
    g_builtinSize.store(data ? size : 0);
}

RAppBase* RAppBase::instance()
{
    return g_app.load();
}

void RAppBase::setClock(std::function<uint64_t()> clock)
{
    m_clock = std::move(clock);
}

void RAppBase::setSleep(std::function<void(uint32_t)> sleep)
{
    m_sleep = std::move(sleep);
    // tick() prefers m_sleepUntil, so without this reset the sleep just given would not be called.
    // For the same reason setSleepUntil() has to come after setSleep() when both are replaced.
    m_sleepUntil = nullptr;
}

void RAppBase::setSleepUntil(std::function<void(uint64_t)> sleepUntil)
{
    m_sleepUntil = std::move(sleepUntil);
}

uint64_t RAppBase::now() const
{
    return m_clock();
}

bool RAppBase::isDialogOpen()
{
    return g_dialogOpen.load();
}

void RAppBase::setDialogOpen(bool open)
{
    g_dialogOpen.store(open);
}

void RAppBase::showError(const std::u16string& caption, const std::u16string& text)
{
    showErrorMessageBox(caption, text);
}

void RAppBase::showErrorMessageBox(const std::u16string& caption, const std::u16string& text)
{
    RMessageBox box;
    box.icon = RMessageBoxIcon::Error;
    box.caption = caption;
    box.text = text + u"\n" + u"※このダイアログの内容はCtrl+Cでコピーできます。\n";
    // Restores the earlier value instead of writing false, so a box shown while another is open
    // does not let drawFrame() resume too soon.
    const bool wasOpen = isDialogOpen();
    setDialogOpen(true);
    RSystem::showMessageBox(box);
    setDialogOpen(wasOpen);
}

bool RAppBase::start(int argc, char** argv, RGraphicApiAdapter* adapter)
{
    m_argc = argc;
    m_argv = argv;
    m_adapter = adapter;
    m_running = false;
    m_quitRequested = 0;
    m_pacingMode = kPacingNone;

    // One clock reading seeds the tick start, the work start and the pacing schedule, so the first
    // tick measures its time from here.
    const uint64_t t = now();
    m_lastTickStart = t;
    m_lastWorkStart = t;
    m_paceDueUs = static_cast<double>(t);

    m_frameDeltaUs = kFrameUs;
    m_stepsLastFrame = 0;
    m_speedMultiplier = 1.0f;
    m_speed = 0.0f;
    m_accumulator = 0.0f;
    m_totalSteps = 0;
    m_totalFrames = 0;
    m_targetFps = 60;
    m_noScale = false;
    m_keepAspect = true;
    m_measuredFps = 0.0f;
    m_lastTickIntervalMs = 0.0f;
    m_rateSamples = 0;
    m_rateSumUs = 0.0f;
    m_previousSample = 0;
    m_loadSamples = 0;
    m_loadIntervalSum = 0.0f;
    m_avgUpdateLoad = 0.0f;
    m_avgDrawLoad = 0.0f;
    m_updateRatioSum = 0.0f;
    m_drawRatioSum = 0.0f;
    m_lastUpdateRatio = 0.0f;
    m_lastDrawRatio = 0.0f;
    m_swapTimeUs = 0.0f;
    m_drawTimeUs = 0.0f;
    m_updateTimeUs = 0.0f;
    m_snapSpeed = false;
    m_variableSpeed = true;
    m_lastStep = false;

    // A null adapter is accepted: the application then starts without callbacks. One that is not
    // initialised fails the start before the loader or the worker thread exists.
    if (adapter) {
        if (!adapter->isInitialized())
            return false;
        if (RAppInputService* input = RAppInputService::get())
            input->detectFirstDevice();
    }

    m_builtinLoader.reset();
    // The package is optional, but one that was set and cannot be opened fails the start.
    if (const uint8_t* image = g_builtinData.load()) {
        m_builtinLoader =
            RExpandedMemfsFileLoader::create(rs_ptr<RMemBlock>(new RMemBlock_unsafe(image, g_builtinSize.load())));
        if (!m_builtinLoader)
            return false;
    }

    m_workerThread = rs_ptr<RAppWorkerThread>(new RAppWorkerThread());
    if (m_workerThread->start(u"RAppWorkerThread", 1, 0) == 0) {
        m_workerThread.reset();
        return false;
    }

    // Set before initialize() because callbackTarget() and computeFit() turn away an application
    // that has not started.
    m_started = true;
    initialize();
    return true;
}

void RAppBase::readDesignSize()
{
    RAppRect b;
    if (RAppRenderer* r = RAppRenderer::get())
        b = r->unionBounds();
    m_designWidth = b.x1 - b.x0;
    m_designHeight = b.y1 - b.y0;
}

// Until the first resize the window is taken to be as large as the design area, the union of the
// renderer's screens.
void RAppBase::initialize()
{
    readDesignSize();
    m_windowWidth = m_designWidth;
    m_windowHeight = m_designHeight;
    m_centre = true;
    if (m_adapter) {
        m_adapter->setDrawCallback(&RAppBase::onDraw);
        m_adapter->setResizeCallback(&RAppBase::onResize);
        m_adapter->setIdleCallback(&RAppBase::onTick);
    }
}

void RAppBase::terminate()
{
    m_adapter = nullptr;
}

void RAppBase::preUpdate(float, float) {}
void RAppBase::postUpdate(float) {}
void RAppBase::update() {}
void RAppBase::endFrame(float) {}
void RAppBase::draw(int32_t) {}
void RAppBase::onScreenResized(int32_t) {}
bool RAppBase::canQuit() { return true; }
void RAppBase::onScreenSizeChanged(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void RAppBase::onScreenAspectChanged(int32_t, float, float) {}

void RAppBase::run()
{
    RGraphicApiAdapter* adapter = nullptr;
    {
        std::scoped_lock guard(RGraphicApiAdapter::adapterLock());
        adapter = m_adapter;
    }
    if (!adapter || !adapter->isInitialized())
        return;
    // The queue runs first, so a quit requested by a queued task is seen in the same pass. When
    // canQuit() refuses, the request stays set and is asked about again on the next pass. There is
    // no wait here; pacing is tick()'s work.
    for (;;) {
        runOwnQueue();
        if (m_quitRequested != 0 && canQuit())
            break;
        adapter->callIdleCallback();
    }
    // The thread is fetched under the adapter lock but joined outside it, so the join cannot
    // deadlock on a window thread that needs the lock to finish.
    rs_ptr<RWglEventThread> windowThread;
    {
        std::scoped_lock guard(RGraphicApiAdapter::adapterLock());
        windowThread = adapter->eventThread();
    }
    if (windowThread) {
        windowThread->setState(RWglEventThread::kStop);
        windowThread->join();
    }
}

void RAppBase::onTick()
{
    if (RAppBase* app = callbackTarget())
        app->tick();
}

// With a period of 16.68 ms, 5 ms elapsed gives a wait of 11.68 and a sleep of 11 ms, since the
// cast drops the fraction. After 30 ms the wait is negative and is raised to 1 ms, so a late frame
// still sleeps briefly.
void RAppBase::sleepWholeMilliseconds(double periodMs, double elapsedMs)
{
    const double wait = periodMs - elapsedMs;
    // The previous work began up to a millisecond before it was due, so the
    // wait may exceed the period by as much to make that up.
    const double clamped = std::clamp(wait, std::min(1.0, periodMs), std::max(1.0, periodMs) + 1.0);
    m_sleep(static_cast<uint32_t>(clamped));
}

void RAppBase::tick()
{
    const uint64_t t = now();
    double periodUs = 0.0;

    // A target of 60 is not held back here. At 30, a call less than 33333 us after the last work
    // start returns before it changes any state, so the next tick that does run measures the
    // skipped time too.
    if (m_pacingMode == kPacingSkipEarly) {
        if (m_targetFps != 60 && m_targetFps > 0 &&
            static_cast<float>(static_cast<int64_t>(t - m_lastWorkStart)) < 1000000.0f / static_cast<float>(m_targetFps))
            return;
    } else if (m_pacingMode == kPacingSleep) {
        // The period is a multiple of the base frame: a target of 30 gives two of them. Zero and
        // negative targets count as 60, which also avoids a division by zero.
        const double period = m_targetFps == 60 || m_targetFps <= 0
                                  ? kFrameMs
                                  : static_cast<double>(60.0f / static_cast<float>(m_targetFps)) * kFrameMs;
        periodUs = period * 1000.0;
        if (m_sleepUntil) {
            // To the microsecond when the frame is due, one period after the
            // previous frame was due; a due time already missed is not
            // waited for, and no wait is longer than the millisecond one's.
            const double due = std::clamp(m_paceDueUs + periodUs, static_cast<double>(t),
                                          static_cast<double>(t) + periodUs + 1000.0);
            m_sleepUntil(static_cast<uint64_t>(due));
        } else {
            sleepWholeMilliseconds(period, (static_cast<double>(t) - m_paceDueUs) * 0.001);
        }
    }


    // t was read before the sleep, so a sleep counts towards the next tick's delta. A clock that
    // steps back gives 0, and a long stall counts as one second at most.
    const int64_t delta = static_cast<int64_t>(t - m_lastTickStart);
    m_frameDeltaUs = static_cast<double>(std::clamp<int64_t>(delta, 0, 1000000));
    m_lastTickStart = t;

    if (m_rateSamples > kStatisticsWindow) {
        m_rateSamples = 0;
        m_rateSumUs = 0.0f;
    }
    const float dt = static_cast<float>(static_cast<int64_t>(t - m_previousSample));
    m_previousSample = t;
    ++m_rateSamples;
    // Thirty samples that add up to 500000 us give a measured rate of 60.
    m_rateSumUs += dt;
    m_lastTickIntervalMs = dt * 0.001f;
    m_measuredFps = m_rateSumUs == 0.0f ? 0.0f
                                        : static_cast<float>(m_rateSamples) / (m_rateSumUs * 0.001f * 0.001f);

    // Read afresh, since t dates from before the sleep.
    const uint64_t workStart = now();
    m_lastWorkStart = workStart;
    // Sleep pacing keeps a schedule: the next period counts from when this
    // tick's work was due, not from when the whole-millisecond sleep let it
    // begin, so exact sleeps do not shorten every frame. A tick more than a
    // period off its schedule starts it afresh.
    const double dueUs = m_paceDueUs + periodUs;
    // With a period of 16683 us, work that starts 300 us early keeps the exact due time, while
    // work 20000 us late restarts the schedule at its own start. In the other pacing modes
    // periodUs is 0, so the schedule simply follows the work.
    if (periodUs > 0.0 && std::abs(static_cast<double>(workStart) - dueUs) <= periodUs)
        m_paceDueUs = dueUs;
    else
        m_paceDueUs = static_cast<double>(workStart);

    // A delta of 16683 us gives a speed of about 1.0 and 33367 us about 2.0. With variable speed
    // off, each tick counts as one frame however long it took.
    float speed = 1.0f;
    if (m_variableSpeed) {
        speed = static_cast<float>(m_frameDeltaUs * static_cast<double>(static_cast<float>(kSpeedPerUs)));
        if (m_snapSpeed)
            speed = RMathUtil::toNearest(speed);
    }
    m_speed = speed;

    runFrame(speed);
    // Taken before the draw callback, so drawing is not counted as update time; drawFrame()
    // measures its own part.
    m_updateTimeUs = static_cast<float>(static_cast<int64_t>(now() - workStart));

    if (m_adapter)
        m_adapter->callDrawCallback();

    // A zero delta would divide by zero. The ratios set here are added to the load sums by the
    // next runFrame().
    if (m_frameDeltaUs == 0.0) {
        m_lastUpdateRatio = 0.0f;
        m_lastDrawRatio = 0.0f;
    } else {
        m_lastUpdateRatio = static_cast<float>(m_updateTimeUs / m_frameDeltaUs);
        m_lastDrawRatio = static_cast<float>(m_drawTimeUs / m_frameDeltaUs);
    }
}

void RAppBase::runFrame(float speed)
{
    if (m_loadSamples > kStatisticsWindow) {
        m_loadSamples = 0;
        m_loadIntervalSum = 0.0f;
        m_updateRatioSum = 0.0f;
        m_drawRatioSum = 0.0f;
    }
    if (m_lastUpdateRatio > 0.0f)
        m_updateRatioSum += m_lastUpdateRatio;
    if (m_lastDrawRatio > 0.0f)
        m_drawRatioSum += m_lastDrawRatio;
    ++m_totalFrames;
    ++m_loadSamples;
    m_loadIntervalSum += static_cast<float>(m_frameDeltaUs);
    // Before the first rate sample there is no rate to scale by.
    const float rateScale = m_measuredFps > 0.0f ? static_cast<float>(m_targetFps) / m_measuredFps : 0.0f;
    // The mean ratio is scaled to the target rate: 0.5 measured at 30 frames a second becomes 1.0
    // for a target of 60, the share of a target-length frame that the work would fill.
    m_avgUpdateLoad = m_updateRatioSum * rateScale / static_cast<float>(m_loadSamples);
    m_avgDrawLoad = m_drawRatioSum * rateScale / static_cast<float>(m_loadSamples);
    // Cleared before the hooks, so a request left over from the last frame has no effect. One made
    // in preUpdate() is first looked at after an update, so it still lets one step through.
    m_stopStepsRequested = false;

    // A one-second stall is a speed of about 60 and is cut to 5, which bounds the catching up. The
    // multiplier comes after the cut, so it can take the result above 5.
    const float clamped = std::clamp(speed, 0.0f, 5.0f);
    const float scaled = clamped * m_speedMultiplier;
    m_speed = scaled;

    if (RAppSoundService* sound = RAppSoundService::get())
        sound->serviceFrame();

    runOwnQueue();

    preUpdate(scaled, speed);

    // The accumulator holds steps owed. 1.2 runs one step and carries 0.2; 2.6 runs two and
    // carries 0.6. 2.3 runs one and carries 1.3, because a second or later step needs at least
    // 1.5, so small timing jitter does not swing the count between one and two.
    float a = m_accumulator + scaled;
    int32_t steps = 0;
    if (a >= 1.0f) {
        RAppInputService* input = RAppInputService::get();
        for (;;) {
            if (steps >= 1 && a < 1.5f)
                break;
            a -= 1.0f;
            // Matches the loop's own exits: below 1.5 no further step follows. The input service
            // is thus told beforehand which sample is the frame's last.
            m_lastStep = a < 1.5f;
            if (input)
                input->sampleStep(m_lastStep);
            if (RAppMovieService* movie = RAppMovieService::get())
                movie->checkSkip();
            update();
            ++m_totalSteps;
            ++steps;
            // The remaining steps are not run now. What is left of the accumulator is carried
            // over, up to the cap, and the input snapshots are popped because the step marked as
            // last may never come.
            if (m_stopStepsRequested) {
                if (input)
                    input->popSnapshots();
                break;
            }
            if (a < 1.0f)
                break;
        }
    }
    m_stepsLastFrame = steps;
    m_accumulator = std::min(a, kAccumulatorCap);

    // Both hooks run on each frame, even when no step was due.
    postUpdate(scaled);
    endFrame(scaled);
}

void RAppBase::onDraw()
{
    if (RAppBase* app = callbackTarget())
        app->drawFrame();
}

void RAppBase::drawFrame()
{
    // Skips the whole frame, swap included, so the draw and swap times keep their last values
    // while a dialog is open.
    if (isDialogOpen())
        return;
    const uint64_t t0 = now();
    if (RAppMovieService* movie = RAppMovieService::get())
        movie->advanceFrame();
    if (RAppRenderer* r = RAppRenderer::get()) {
        r->clearBackBuffer();
        const int32_t count = r->screenCount();
        for (int32_t k = 0; k < count; ++k) {
            // k is a place in the drawing order and i the screen found there.
            // applyScreenViewport() checks the index itself; the test below must do so before it
            // asks whether the screen is disabled.
            const int32_t i = r->drawOrderScreen(k);
            applyScreenViewport(i);
            if (i >= 0 && i < count && !r->isScreenDisabled(i)) {
                r->beginScreen(i);
                draw(i);
            }
        }
    }
    // The draw time ends here; the flush and the buffer swap are counted together as swap time.
    const uint64_t t1 = now();
    m_drawTimeUs = static_cast<float>(static_cast<int64_t>(t1 - t0));
    if (m_adapter) {
        m_adapter->flush();
        m_adapter->swapBuffers();
    }
    m_swapTimeUs = static_cast<float>(static_cast<int64_t>(now() - t1));
    RKeepAliveList::releaseIdleAll();
}

void RAppBase::applyScreenViewport(int32_t screen)
{
    RAppRenderer* r = RAppRenderer::get();
    if (!r || screen < 0 || screen >= r->screenCount())
        return;
    const RPointT<int32_t> offset = r->viewportOffset(screen);
    const RPointT<int32_t> size = r->viewportSize(screen);
    // Offsets are kept from the top of the window but the viewport counts from the bottom. In a
    // window 720 high, an offset of 20 and a height of 600 give 720 - 20 - 600 = 100.
    r->setViewportAndScissor(offset.x, m_windowHeight - offset.y - size.y, size.x, size.y);
}

RAppFit RAppBase::computeFit(float targetWidth, float targetHeight, float designWidth, float designHeight,
                             bool noScale, bool keepAspect, bool centre, bool fitInside) const
{
    RAppFit fit;
    if (instance() != this || !m_started)
        return fit;
    // For a design of 1280 by 720 in a window of 1920 by 1200 the ratios are 1.5 and 1.667.
    // Fitting inside takes 1.5 and centres with oy = 60; covering takes 1.667, and ox becomes
    // about -107, so the sides are cut off equally.
    const float ex = targetWidth / designWidth;
    const float ey = targetHeight / designHeight;
    // noScale wins over keepAspect.
    if (noScale) {
        fit.sx = fit.sy = 1.0f;
    } else if (keepAspect) {
        const float s = fitInside ? std::min(ex, ey) : std::max(ex, ey);
        fit.sx = fit.sy = s;
    } else {
        fit.sx = ex;
        fit.sy = ey;
    }
    if (centre) {
        fit.ox = (ex - fit.sx) * designWidth * 0.5f;
        fit.oy = (ey - fit.sy) * designHeight * 0.5f;
    }
    return fit;
}

void RAppBase::onResize(int32_t windowWidth, int32_t windowHeight)
{
    if (RAppBase* app = callbackTarget())
        app->resize(windowWidth, windowHeight);
}

void RAppBase::resize(int32_t windowWidth, int32_t windowHeight)
{
    // Stored even when there is no renderer, since applyScreenViewport() later needs the window
    // height.
    m_windowWidth = windowWidth;
    m_windowHeight = windowHeight;
    RAppRenderer* r = RAppRenderer::get();
    if (!r)
        return;
    readDesignSize();

    const float ww = static_cast<float>(windowWidth);
    const float wh = static_cast<float>(windowHeight);
    const RAppFit global = computeFit(ww, wh, static_cast<float>(m_designWidth), static_cast<float>(m_designHeight),
                                      m_noScale, m_keepAspect, m_centre, true);

    const int32_t count = r->screenCount();
    for (int32_t i = 0; i < count; ++i) {
        // Read before the viewport changes, because the notifications below compare it with the
        // new size.
        const RPointT<int32_t> oldSize = r->viewportSize(i);
        const RAppScreenRecord rec = r->screenRecord(i);
        // Bit 1 gives the screen the whole window. Bits 2 and 4 fit it by its own size, inside the
        // window or covering it; without these bits it shares the fit of the whole design area.
        if (rec.flags & 1u) {
            r->setViewportOffset(i, {0, 0});
            r->updateScreenMatrix(i);
            r->setViewportSize(i, {windowWidth, windowHeight});
        } else {
            const RAppRect rect = r->screenRect(i);
            const int32_t w = rect.x1 - rect.x0;
            const int32_t h = rect.y1 - rect.y0;
            RAppFit fit = global;
            int32_t x0 = rect.x0;
            int32_t y0 = rect.y0;
            const bool cover = (rec.flags & 4u) != 0;
            if (rec.flags & 6u) {
                fit = computeFit(ww, wh, static_cast<float>(w), static_cast<float>(h), false, true, true, !cover);
                // A screen fitted by its own size is centred by the fit's offset alone, so its
                // place in the design area must not be added.
                x0 = 0;
                y0 = 0;
            }
            // valueX and valueY are added after scaling, so they are plain window pixels.
            const int32_t vx = static_cast<int32_t>(static_cast<float>(x0) * fit.sx) + static_cast<int32_t>(fit.ox) + rec.valueX;
            const int32_t vy = static_cast<int32_t>(static_cast<float>(y0) * fit.sy) + static_cast<int32_t>(fit.oy) + rec.valueY;
            // A covering screen rounds up so that it leaves no gap at the edge; the others round
            // down so that they do not grow past their fitted size.
            const int32_t vw = toMultipleOf4(static_cast<int32_t>(static_cast<float>(w) * fit.sx * rec.scaleX), cover);
            const int32_t vh = toMultipleOf4(static_cast<int32_t>(static_cast<float>(h) * fit.sy * rec.scaleY), cover);
            r->setViewportOffset(i, {vx, vy});
            r->updateScreenMatrix(i);
            r->setViewportSize(i, {vw, vh});
        }
        r->updateScreenMatrix(i);
        const RPointT<int32_t> newSize = r->viewportSize(i);
        // Size changes are reported only while scaling is on, and aspect changes only while the
        // aspect is free to change.
        if (!m_noScale && !(oldSize == newSize))
            onScreenSizeChanged(i, oldSize.x, oldSize.y, newSize.x, newSize.y);
        if (!m_keepAspect) {
            // A zero height counts as an aspect of 1, which avoids a division by zero.
            const float oldAspect = oldSize.y == 0 ? 1.0f : static_cast<float>(oldSize.x) / static_cast<float>(oldSize.y);
            const float newAspect = newSize.y == 0 ? 1.0f : static_cast<float>(newSize.x) / static_cast<float>(newSize.y);
            if (oldAspect != newAspect)
                onScreenAspectChanged(i, oldAspect, newAspect);
        }
        onScreenResized(i);
    }
}

// Does nothing before a successful start or on a second call. The movie service stops while the
// adapter is still set; then the worker is joined before the loader and the task queues go, so it
// cannot be using them.
void RAppBase::shutdown()
{
    if (!m_started)
        return;
    if (RAppMovieService* movie = RAppMovieService::get())
        movie->stopForShutdown();
    terminate();
    if (m_workerThread) {
        m_workerThread->requestStop();
        m_workerThread->join();
        m_workerThread.reset();
    }
    m_builtinLoader.reset();
    RTaskQueue::deleteAll();
    m_started = false;
}
