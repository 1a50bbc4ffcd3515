// The busy animation in a real host window: the program's own clip, and one of
// another library's (Wine's shell32).

#include "resource.h"
#include "results/mAVI.h"
#include "win/UniqueHandle.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <tlhelp32.h>

namespace zarnex {
namespace {

int AnimationsIn(HWND host)
{
    int count = 0;
    for (HWND child = ::FindWindowExA(host, nullptr, ANIMATE_CLASSA, nullptr); child;
         child = ::FindWindowExA(host, child, ANIMATE_CLASSA, nullptr))
        ++count;
    return count;
}

// A clip plays in a thread of the control's own (the control has no ACS_TIMER
// style): one more thread in this process while it loops, none while it stands.
int ThreadsOfThisProcess()
{
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == ::GetCurrentProcessId())
            ++count;
    ::CloseHandle(snapshot);
    return count;
}

HWND MakeHost()
{
    return ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 25, 17, nullptr, nullptr, nullptr,
                             nullptr);
}

class mAVITest : public ::testing::Test {
protected:
    UniqueWindow host{MakeHost()};
    ~mAVITest() override { CloseAnimation(); }
};

TEST_F(mAVITest, StandsStillWhenIdleAndLoopsWhileBusy)
{
    const int threads = ThreadsOfThisProcess();
    OpenAnimation(host.get(), "", IDR_BUSY, true, false);
    ASSERT_NE(AnimationWindow(), nullptr) << "the program's own clip did not open";
    EXPECT_EQ(::GetParent(AnimationWindow()), host.get());
    EXPECT_EQ(ThreadsOfThisProcess(), threads);

    OpenAnimation(host.get(), "", IDR_BUSY, true, true);
    EXPECT_EQ(ThreadsOfThisProcess(), threads + 1);
    EXPECT_EQ(AnimationsIn(host.get()), 1); // the new one replaced the old
}

TEST_F(mAVITest, TheProgramsClipFitsItsBoxAtEveryTextSize)
{
    // The Info box's picture is 375 x 255 twips: 25 x 17 pixels at 96 dpi, 38 x 26 at 144.
    const std::pair<long, SIZE> clips[] = {{IDR_BUSY, {24, 16}}, {IDR_BUSY_15X, {36, 24}}, {IDR_BUSY_2X, {48, 32}}};
    for (const auto& [clip, size] : clips) {
        OpenAnimation(host.get(), "", clip, true, true);
        ASSERT_NE(AnimationWindow(), nullptr) << clip;
        RECT r;
        ::GetClientRect(AnimationWindow(), &r);
        EXPECT_EQ(r.right, size.cx) << clip;
        EXPECT_EQ(r.bottom, size.cy) << clip;
    }
}

TEST_F(mAVITest, CentresTheClipInTheHost)
{
    OpenAnimation(host.get(), "shell32.dll", 151, true, false);
    ASSERT_NE(AnimationWindow(), nullptr);
    RECT clip;
    ::GetWindowRect(AnimationWindow(), &clip);
    POINT corner{clip.left, clip.top};
    ::ScreenToClient(host.get(), &corner);
    RECT hostRect;
    ::GetWindowRect(host.get(), &hostRect);
    // A clip larger than its host shows its middle: the corner lies above and left.
    EXPECT_NEAR(corner.x, ((hostRect.right - hostRect.left) - (clip.right - clip.left)) / 2.0, 0.5);
    EXPECT_NEAR(corner.y, ((hostRect.bottom - hostRect.top) - (clip.bottom - clip.top)) / 2.0, 0.5);
}

TEST_F(mAVITest, ClosingRemovesItAndClosingAgainDoesNothing)
{
    CloseAnimation(); // nothing open
    OpenAnimation(host.get(), "", IDR_BUSY, true, true);
    CloseAnimation();
    EXPECT_EQ(AnimationWindow(), nullptr);
    EXPECT_EQ(AnimationsIn(host.get()), 0);
    CloseAnimation();
    EXPECT_EQ(AnimationsIn(host.get()), 0);
}

TEST_F(mAVITest, AClipThatDoesNotOpenLeavesTheHostEmpty)
{
    OpenAnimation(host.get(), "shell32.dll", 151, true, false);
    OpenAnimation(host.get(), "shell32.dll", 9999, true, true);
    EXPECT_EQ(AnimationWindow(), nullptr);
    EXPECT_EQ(AnimationsIn(host.get()), 0);
    OpenAnimation(host.get(), "no-such-library.dll", 151, true, true);
    EXPECT_EQ(AnimationWindow(), nullptr);
}

} // namespace
} // namespace zarnex
