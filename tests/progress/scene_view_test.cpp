// The scene drawn by Mesa's software renderer (run under xvfb-run).

#include "progress/scene_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <functional>
#include <optional>

#include "progress/scene_view_window.h"

namespace tavio {
namespace {

// Time and random value are constant, so a scene driven by the same calls goes through the same
// frames in each run.
SceneSystem FakeSystem() {
    return {
        [](const std::string& item) -> char {
            return item.size() >= 2 && item[1] == ':' && item[0] >= 'A' && item[0] <= 'Z' ? item[0]
                                                                                          : 0;
        },
        [](int) { return std::string("32G"); },
        [] { return std::int64_t{1'675'000'000}; },
        [] { return 0.5; },
    };
}

// A default QRect is null and selects the whole image. The loops include bottom() and right()
// because QRect defines them as the last row and column inside the area, not one past it.
int Count(const QImage& image, const std::function<bool(QColor)>& match, QRect area = {}) {
    if (area.isNull()) area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (match(image.pixelColor(x, y))) ++n;
    return n;
}

bool Yellow(QColor c) {
    return c.red() > 100 && c.green() > 100 && c.blue() < c.red() / 2;
}
// The low threshold also counts grey pixels where white is blended with a dark background, so the
// count falls gradually as a caption fades.
bool Whitish(QColor c) {
    return c.red() > 60 && c.blue() > 60 && c.green() > 60;
}
// An exact match, which works because the wall colour arrives unshaded: 0.4 * 255 = 102.
bool WallGreen(QColor c) {
    return c.red() == 0 && c.green() == 102 && c.blue() == 0;
}
bool WallRed(QColor c) {
    return c.red() == 102 && c.green() == 0 && c.blue() == 0;
}
bool Bright(QColor c) {
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

class SceneViewTest : public ::testing::Test {
protected:
    // The order matters: the control has to be on screen before Init, and the surface that Init
    // creates has to be exposed before a test grabs it. A skip or a failed ASSERT here keeps the
    // test body from running, so the bodies use Surface() without checking it.
    void SetUp() override {
        if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") == "none")
            GTEST_SKIP() << "runs with OpenGL";
        m_control.resize(320, 69);  // control 1048's size in the normal layout
        m_control.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_control));
        ASSERT_TRUE(m_scene.Init(&m_control));
        ASSERT_TRUE(m_scene.Surface());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_scene.Surface()));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            m_scene.DrawFrame();
    }
    // RGB32 has no transparency, so grabbed pixels compare equal to opaque colours such as
    // QColor(38, 0, 0).
    QImage Grab() { return m_scene.Surface()->Grab().convertToFormat(QImage::Format_RGB32); }

    // Declared before m_scene and therefore destroyed after it, so the control is still there
    // while the scene is taken down.
    QWidget m_control;
    CglType m_scene{FakeSystem()};
};

TEST_F(SceneViewTest, DriveSignShowsItsYellowLetterWhereTheCameraLooks) {
    Frames(5);
    // Nothing else in the idle scene may count as yellow, or the counts below would not prove that
    // the letter is drawn.
    EXPECT_EQ(Count(Grab(), Yellow), 0);
    m_scene.SetSources("E:/DCIM/");
    Frames(80);
    const QImage image = Grab();
    // The camera looks at E from (4, 0, 3); the letter stands left of the centre, above it.
    const QRect upper_middle(image.width() / 4, 0, image.width() / 2, image.height() / 2);
    EXPECT_GT(Count(image, Yellow, upper_middle), 40);
    EXPECT_LT(Count(image, Yellow, {0, image.height() / 2, image.width(), image.height() / 2}),
              Count(image, Yellow, upper_middle));
}

TEST_F(SceneViewTest, CaptionFadesOutWithinThirtyFrames) {
    m_scene.ShowCaption("TAVIO");
    Frames(1);
    const int first = Count(Grab(), Whitish);
    EXPECT_GT(first, 200);
    Frames(21);  // six frames left: alpha 0.4
    const int fading = Count(Grab(), Whitish);
    EXPECT_LT(fading, first);
    // The draws add up to 1 + 21 + 8 = 30, and the frames left go from 29 to 8 to 0. The thirtieth
    // frame still draws the caption, but with alpha 0, so nothing of it can be seen.
    Frames(8);  // the thirtieth frame
    EXPECT_EQ(Count(Grab(), Whitish), 0);
    Frames(1);
    EXPECT_EQ(Count(Grab(), Whitish), 0);
}

TEST_F(SceneViewTest, WallTurnsFromGreenToRedWhileAJobRuns) {
    Frames(2);
    QImage idle = Grab();
    EXPECT_GT(Count(idle, WallGreen), 500);
    EXPECT_EQ(Count(idle, WallRed), 0);
    m_scene.SetSceneActive(true);
    Frames(1);
    QImage busy = Grab();
    EXPECT_EQ(Count(busy, WallGreen), 0);
    EXPECT_GT(Count(busy, WallRed), 500);
    // 0.15 * 255 = 38.25, stored as 38. The corner pixel lies outside the wall's own colour and
    // shows the clear colour, which changes with the job too.
    EXPECT_EQ(busy.pixelColor(1, 1), QColor(38, 0, 0));  // background (0.15, 0, 0)
}

TEST_F(SceneViewTest, ClockPanelShowsDuringAJobOnlyWithFlyingPictures) {
    m_scene.SetSceneActive(true);
    // With the job already running, the flying pictures are the only condition missing, so an
    // empty left quarter shows that they alone can hold the panel back.
    m_scene.SetFlyingPictures(false);
    Frames(40);
    QImage image = Grab();
    const QRect left(0, 0, image.width() / 4, image.height());
    EXPECT_EQ(Count(image, Bright, left), 0);
    m_scene.SetFlyingPictures(true);
    Frames(40);
    image = Grab();
    EXPECT_GT(Count(image, Bright, left), 20);  // hands and date
    m_scene.SetSceneActive(false);
    Frames(40);
    EXPECT_EQ(Count(Grab(), Bright, left), 0);
}

TEST_F(SceneViewTest, FlyingPictureShowsItsTextureAndTheClickAimsThroughTheScene) {
    m_scene.SetSceneActive(true);
    ScenePicture picture;
    picture.picture.width = picture.picture.height = kScenePictureSide;
    picture.picture.rgb.assign(size_t(kScenePictureSide) * kScenePictureSide * 3, 0);
    // Starts at byte 2 and steps by 3 to reach only the blue byte of each pixel. Blue appears in
    // neither the walls nor the letters, so the pixels counted come from the texture.
    for (size_t i = 2; i < picture.picture.rgb.size(); i += 3)
        picture.picture.rgb[i] = 255;  // pure blue
    picture.aspect = 4.0 / 3.0;
    m_scene.AddPicture(picture);
    Frames(60);
    auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 40 && c.green() < 40; };
    EXPECT_GT(Count(Grab(), blue), 100);

    QSignalSpy clicks(&m_scene, &CglType::clicked);
    QTest::mouseClick(m_scene.Surface(), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

ScenePicture Gradient(int seed, std::int64_t shot) {
    ScenePicture p;
    p.picture.width = p.picture.height = kScenePictureSide;
    p.picture.rgb.resize(size_t(kScenePictureSide) * kScenePictureSide * 3);
    // The value grows by one every 97 bytes and wraps at 256 through the cast. Since 97 is not a
    // multiple of 3, the steps fall on different channels, and the seed shifts the whole pattern
    // so that two cards differ.
    for (size_t i = 0; i < p.picture.rgb.size(); ++i)
        p.picture.rgb[i] = static_cast<std::uint8_t>(i / 97 + seed * 40);
    p.aspect = 4.0 / 3.0;
    p.shot_time = shot;
    return p;
}

// Frames are shown only when the scene's look changes. Every frame of a scripted scene is drawn
// here: one whose look equals the last shown one must have the same pixels, or showing frames
// on change alone would change the pictures.
TEST(SceneFramesOnChange, AFrameLeftUnshownLooksLikeTheLastShownOne) {
    if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") == "none") GTEST_SKIP() << "runs with OpenGL";
    struct Script {
        const char* name;
        int frames;
        std::function<void(CglType&, int frame)> act;
        // The least number of frames that must repeat the look shown before. 0 also marks a script
        // that does not end at rest and skips the checks after the loop.
        int minSkipped;
    };
    const Script scripts[] = {
        // A job on two cards: lamps blink, pictures fly, the clock races and ticks, a caption.
        {"job", 240,
         [](CglType& s, int f) {
             if (f == 0) s.SetSources("D:/,E:/"), s.SetSceneActive(true);
             if (f == 10) s.SetLamp(3, 2);
             if (f == 30) s.AddPicture(Gradient(1, 1'675'100'000));
             if (f == 70) s.AddPicture(Gradient(2, 1'675'000'300));
             if (f == 120) s.ShowCaption("FINISHED");
             if (f == 160) s.SetSceneActive(false);
         },
         0},
        // A job without a card, with a picture and a caption; it ends, the scene comes to rest,
        // and the flying pictures are switched off (the cage and the card go).
        {"rest after a job", 900,
         [](CglType& s, int f) {
             if (f == 0) s.SetSceneActive(true);
             if (f == 30) s.AddPicture(Gradient(3, 1'675'100'000));
             if (f == 60) s.ShowCaption("TAVIO");
             if (f == 200) s.SetSceneActive(false);
             if (f == 880) s.SetFlyingPictures(false);
         },
         200},
    };
    for (const Script& script : scripts) {
        QWidget control;
        control.resize(320, 69);
        control.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
        // The clock callback refers to this variable, so it is declared before the scene and
        // outlives it.
        std::int64_t now = 1'675'000'000;
        SceneSystem system = FakeSystem();
        system.now = [&now] { return now; };
        CglType scene(system);
        ASSERT_TRUE(scene.Init(&control));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(scene.Surface()));

        // Empty at the start, and an empty optional equals no look, so the first frame is taken as
        // shown.
        std::optional<SceneLook> shownLook;
        QImage shown;
        int skipped = 0;
        for (int f = 0; f < script.frames; ++f) {
            if (f % 20 == 0) ++now;  // a second passes every 20 frames
            script.act(scene, f);
            // Advances the state directly instead of calling DrawFrame, which leaves out frames
            // whose look has not changed. Grab then draws each of them, so the skipped ones can be
            // compared too.
            scene.State().Advance();
            SceneLook look = scene.State().Look();
            const QImage image = scene.Surface()->Grab();
            if (shownLook == look) {
                ++skipped;
                // A difference here means that something visible is not part of SceneLook:
                // DrawFrame would then leave an outdated picture on the screen.
                ASSERT_EQ(image, shown) << script.name << ": frame " << f;
            } else {
                shownLook = std::move(look);
                shown = image;
            }
        }
        EXPECT_GE(skipped, script.minSkipped) << script.name;

        if (script.minSkipped == 0) continue;
        // At rest, the frames show nothing new; a caption is shown at once.
        for (int i = 0; i < 3; ++i)
            scene.DrawFrame();
        // Read after a few draws, because the loop above only grabbed images and the first
        // DrawFrame may still have a look to show. The time no longer moves from here on, so it
        // cannot cause a new frame.
        const std::uint64_t atRest = scene.FramesShown();
        for (int i = 0; i < 50; ++i)
            scene.DrawFrame();
        EXPECT_EQ(scene.FramesShown(), atRest);
        scene.ShowCaption("TAVIO");
        scene.DrawFrame();
        EXPECT_EQ(scene.FramesShown(), atRest + 1);
    }
}

// Runs with QT_XCB_GL_INTEGRATION=none, where no OpenGL context can be made.
TEST(SceneViewNoOpenGLTest, MessageOnceBlankControlAndEverythingElseWorks) {
    // The opposite condition to the tests above: the program is run once with OpenGL and once
    // without, and each run skips the tests meant for the other.
    if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") != "none")
        GTEST_SKIP() << "needs QT_XCB_GL_INTEGRATION=none";
    QWidget control;
    control.resize(366, 92);
    // Gives the control a plain background of its own, which the check for a single colour below
    // relies on.
    control.setAutoFillBackground(true);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    CglType scene(FakeSystem());
    EXPECT_FALSE(scene.Init(&control));
    // The second call fails like the first but must not open another message, which the count of
    // boxes confirms.
    EXPECT_FALSE(scene.Init(&control));
    EXPECT_FALSE(scene.IsReady());
    EXPECT_EQ(scene.Surface(), nullptr);
    int boxes = 0;
    // Init has returned while the message is still open, so the box does not block, and it can be
    // found among the top-level widgets and closed here.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            ++boxes;
            EXPECT_EQ(box->text(), QString::fromUtf8("OpenGLの初期化に失敗しました"));
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
            box->close();
        }
    EXPECT_EQ(boxes, 1);

    scene.SetSources("E:/DCIM/");
    scene.ShowCaption("TAVIO");
    scene.SetLamp(4, 2);
    scene.AddPicture(ScenePicture{});
    for (int i = 0; i < 40; ++i)
        scene.DrawFrame();
    EXPECT_EQ(scene.State().Drive(4).state, kDriveHidden);  // nothing is drawn or moved
    EXPECT_EQ(scene.State().Drive(4).lamp, 2.0);            // values are still taken

    const QImage shot = control.grab().toImage();
    EXPECT_EQ(Count(shot, [&](QColor c) { return c != shot.pixelColor(0, 0); }), 0);
    QSignalSpy clicks(&scene, &CglType::clicked);
    // There is no surface to click without OpenGL, so the click goes to the control itself, and
    // the scene must still report it once.
    QTest::mouseClick(&control, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
}  // namespace tavio

int main(int argc, char** argv) {
    // Qt needs the application object before any QWidget is created, and the fixtures hold widgets
    // as members. It therefore comes first and lives until the tests have finished.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
