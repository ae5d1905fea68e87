/*
 * Runs a scene frame by frame without a window and checks drive positions, camera aim, lamps,
 * captions, picture slots and the clock as plain numbers. Letters, time and random value come from
 * a fake whose callbacks read its fields at call time, so a test can change them between two
 * frames. Drive lists and lamps take effect at once, while captions and pictures wait until
 * Advance takes them over, so the place of Advance among the calls matters. Drives are indexed by
 * letter, with A as 0, which is why E is drive 4 and F is drive 5.
 */
#include "progress/scene_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "platform/local_time.h"

namespace tavio {
namespace {

// A system whose items are "X:/..." for drive X (the test decides the letters), with fixed
// capacity, a settable clock and a fixed random value.
struct FakeSystem {
    std::map<std::string, char> letters;  // overrides the first-character rule
    std::int64_t now = 1'700'000'000;
    double random = 0.5;

    // The callbacks capture this, so the FakeSystem must stay in place and outlive the scene built
    // from them. In return, a change to letters, now or random after Make is seen by the next
    // call.
    SceneSystem Make() {
        return {
            [this](const std::string& item) -> char {
                if (auto f = letters.find(item); f != letters.end()) return f->second;
                // Only a capital letter followed by a colon counts. "1:/" and "relative/DCIM/"
                // give 0, which stands for no drive.
                return item.size() >= 2 && item[1] == ':' && item[0] >= 'A' && item[0] <= 'Z'
                           ? item[0]
                           : 0;
            },
            [](int index) { return "cap" + std::to_string(index); },
            [this] { return now; },
            [this] { return random; },
        };
    }
};

// A 128 x 128 picture of one colour.
ScenePicture Uniform(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::int64_t shot = 0) {
    ScenePicture p;
    p.picture.width = p.picture.height = kScenePictureSide;
    // Three bytes per pixel make 128 * 128 * 3 = 49152 bytes.
    p.picture.rgb.resize(size_t(kScenePictureSide) * kScenePictureSide * 3);
    for (size_t i = 0; i < p.picture.rgb.size(); i += 3) {
        p.picture.rgb[i] = r;
        p.picture.rgb[i + 1] = g;
        p.picture.rgb[i + 2] = b;
    }
    p.shot_time = shot;
    return p;
}

class SceneStateTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so m_fake exists by the time Make
    // captures its address.
    SceneStateTest() : m_scene(m_fake.Make()) { m_scene.Init(4.0 / 3.0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            m_scene.Advance();
    }

    // Must stay declared before m_scene: the scene holds callbacks into it, from construction to
    // destruction.
    FakeSystem m_fake;
    SceneState m_scene;
};

// The tolerance absorbs the rounding that builds up when positions are moved by a fraction of the
// remaining way in each frame.
void ExpectVec(const Vec3& v, Vec3 expected) {
    EXPECT_NEAR(v.x, expected.x, 1e-9);
    EXPECT_NEAR(v.y, expected.y, 1e-9);
    EXPECT_NEAR(v.z, expected.z, 1e-9);
}

// The camera aims at the middle of the first and last drive, halved as whole numbers: D is 3 and M
// is 12, so (3 + 12) / 2 gives 7, and C with F gives (2 + 5) / 2 = 3. It stands back further for a
// wide span, here 4 for D to M against 3 for a single drive.
TEST_F(SceneStateTest, SourcesAimTheCameraAtTheirDrives) {
    struct Case {
        const char* list;
        Vec3 eye, centre;
    };
    const Case cases[] = {
        {"E:/DCIM/", {4, 0, 3}, {4, 0, 0}},
        {"D:/,M:/", {7, 0, 4}, {7, 0, 0}},  // span 9: d = 4
        {"C:/,F:/", {3, 0, 3}, {3, 0, 0}},  // span 3: d = 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // A fresh scene for each list, because drives left over from the list before would still
        // be framed while they leave.
        SceneState s(m_fake.Make());
        s.Init(1);
        s.SetSources(c.list);
        ExpectVec(s.Camera().target_eye, c.eye);
        ExpectVec(s.Camera().target_centre, c.centre);
    }
}

TEST_F(SceneStateTest, NewDriveRisesFromBelowIntoPlace) {
    m_scene.SetSources("E:/DCIM/");
    // Drive returns a reference to the scene's own object, so e shows the new state after each
    // Advance without being fetched again.
    const DriveObject& e = m_scene.Drive(4);
    EXPECT_EQ(e.state, kDriveArriving);
    ExpectVec(e.position, {4, -5, 0});
    ExpectVec(e.target, {4, 0, 0});
    EXPECT_EQ(e.letter, U'E');
    EXPECT_EQ(e.capacity, "cap4");
    Frames(1);
    ExpectVec(e.position, {4, -4.5, 0});  // a tenth of the way per frame
    // Easing alone would leave a gap of 5 * 0.9^61, about 0.008, after these frames. The check to
    // 1e-9 therefore also proves that the sign is set exactly onto its target when it comes to
    // rest.
    Frames(60);
    EXPECT_EQ(e.state, kDriveResting);
    ExpectVec(e.position, {4, 0, 0});
    for (int i = 0; i < kDriveObjects; ++i)
        if (i != 4) {
            EXPECT_EQ(m_scene.Drive(i).state, kDriveHidden) << i;
        }
}

TEST_F(SceneStateTest, LeavingCardSinksHalfAPercentPerFrameUntilWithinATenth) {
    m_scene.SetSources("D:/,F:/");
    // Long enough for both drives to come to rest, so that F starts to sink from height 0 and the
    // distances below begin at exactly 10.
    Frames(80);
    ASSERT_EQ(m_scene.Drive(5).state, kDriveResting);
    m_scene.SetSources("D:/");
    const DriveObject& f = m_scene.Drive(5);
    EXPECT_EQ(f.state, kDriveLeaving);
    ExpectVec(f.target, {5, -10, 0});
    // The camera still frames D to F for this change.
    ExpectVec(m_scene.Camera().target_eye, {4, 0, 3});
    EXPECT_EQ(m_scene.Drive(3).state, kDriveResting);

    double before = 10;
    int frames = 0;
    // The limit of 5000 frames turns a drive that stays in the leaving state into a failed check
    // instead of an endless loop.
    while (f.state == kDriveLeaving && frames < 5000) {
        m_scene.Advance();
        ++frames;
        const double distance = std::fabs(f.position.y + 10);
        // The frame that hides the drive also sets it onto its target. Its distance is then 0, and
        // the 0.995 ratio holds only for the frames before it.
        if (f.state == kDriveLeaving) {
            EXPECT_NEAR(distance, before * 0.995, 1e-9);
            EXPECT_GE(distance, 0.1);
        }
        before = distance;
    }
    EXPECT_EQ(f.state, kDriveHidden);
    ExpectVec(f.position, {5, -10, 0});
    // 10 * 0.995^n first drops below 0.1 at n = 919.
    EXPECT_EQ(frames, 919);
}

TEST_F(SceneStateTest, PulledCardKeepsTheLetterItHadWhenListed) {
    // Once a card is pulled its old folder no longer lies on a removable volume.
    m_fake.letters["/media/card/DCIM/"] = 'F';
    m_scene.SetSources("/media/card/DCIM/");
    Frames(80);
    // From here a new lookup of the same folder would answer C. Drive 5 leaving while drive 2
    // stays hidden shows that the scene goes by the letter stored when the card was listed.
    m_fake.letters["/media/card/DCIM/"] = 'C';
    m_scene.SetSources("");
    EXPECT_EQ(m_scene.Drive(5).state, kDriveLeaving);
    EXPECT_EQ(m_scene.Drive(2).state, kDriveHidden);
}

TEST_F(SceneStateTest, ListsWithoutDriveLettersMoveNothing) {
    // Copies, not references, so that a camera moved by mistake cannot change the expected values
    // along with it.
    const Vec3 eye = m_scene.Camera().target_eye;
    const Vec3 centre = m_scene.Camera().target_centre;
    for (const char* list : {"", ",,", "relative/DCIM/", "1:/,?"}) {
        SCOPED_TRACE(list);
        m_scene.SetSources(list);
        m_scene.AimAtSources(list);
        // Exact comparison is right here: a list without letters must leave the target untouched,
        // not merely close.
        EXPECT_EQ(m_scene.Camera().target_eye, eye);
        EXPECT_EQ(m_scene.Camera().target_centre, centre);
        for (int i = 0; i < kDriveObjects; ++i)
            EXPECT_EQ(m_scene.Drive(i).state, kDriveHidden);
    }
}

TEST_F(SceneStateTest, AimAtSourcesLooksFromASlightlyRandomPlace) {
    // The offset is 2 - 4 * random, from +2 at 0 down to -2 at 1. The fake's usual 0.5 would make
    // it 0 and hide it. With 0.25 it is +1, so the eye moves from (7, 0, 4) to (8, 0, 5) while the
    // centre stays on the drives.
    m_fake.random = 0.25;
    m_scene.AimAtSources("D:/,M:/");
    ExpectVec(m_scene.Camera().target_eye, {7 + 2 - 4 * 0.25, 0, 4 + 2 - 4 * 0.25});
    ExpectVec(m_scene.Camera().target_centre, {7, 0, 0});
    for (int i = 0; i < kDriveObjects; ++i)
        EXPECT_EQ(m_scene.Drive(i).state, kDriveHidden);  // aiming adds no drive
}

TEST_F(SceneStateTest, LampsOutOfRangeAreIgnoredAndOnlyLampsAboveOneKeepTheirValue) {
    // Valid indices run from 0 for A to 25 for Z, so -1 and 26 lie just outside.
    for (int index : {-1, 26, 1000})
        m_scene.SetLamp(index, 2);
    // Read before any frame has run, because a lamp at its starting value of 1 loses 0.05 with
    // each Advance.
    for (int i = 0; i < kDriveObjects; ++i)
        EXPECT_EQ(m_scene.Drive(i).lamp, 1.0) << i;

    m_scene.SetLamp(0, 2);
    m_scene.SetLamp(1, 1);
    m_scene.SetLamp(2, 0);
    Frames(3);
    EXPECT_EQ(m_scene.Drive(0).lamp, 2.0);
    EXPECT_NEAR(m_scene.Drive(1).lamp, 0.85, 1e-12);  // fades 0.05 per frame
    EXPECT_EQ(m_scene.Drive(2).lamp, 0.0);
}

// A lamp above 1 runs through a cycle of 20 frames: dark at first, full red at frame 4, down to
// 0.525 by frame 19, and at 0.9 again at frame 24. Lamps at 1 or 0 give the same plain grey, so
// the fading of the lamp value does not show in this colour.
TEST(LampPlateColourTest, BlinksRedOnlyAboveOne) {
    struct Case {
        double lamp;
        std::uint32_t frame;
        std::array<double, 3> colour;
    };
    const Case cases[] = {
        {2, 0, {0.2, 0.2, 0.2}},    {2, 3, {0.2, 0.2, 0.2}},  {2, 4, {0.9, 0.3, 0.3}},
        {2, 19, {0.525, 0.3, 0.3}}, {2, 24, {0.9, 0.3, 0.3}}, {1, 4, {0.3, 0.3, 0.3}},
        {0, 4, {0.3, 0.3, 0.3}},
    };
    for (const auto& c : cases) {
        const auto colour = LampPlateColour(c.lamp, c.frame);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(colour[k], c.colour[k], 1e-12) << c.lamp << " frame " << c.frame;
    }
}

TEST_F(SceneStateTest, CaptionSwoopsInStaysOpaqueThenFadesOverThirtyFrames) {
    // Characters are one unit wide and the text is centred on 0, so four of them start at -2, -1,
    // 0 and 1. Five start at -2.5: half the length is not cut to a whole number.
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(SceneState::CaptionCharacterX(k, std::string("1.51").size()), double(k) - 2);
    EXPECT_EQ(SceneState::CaptionCharacterX(0, 5), -2.5);

    m_scene.ShowCaption("1.51");
    EXPECT_FALSE(m_scene.CaptionDrawn());  // taken over by the next frame
    Frames(1);
    EXPECT_TRUE(m_scene.CaptionDrawn());
    EXPECT_EQ(m_scene.Caption(), "1.51");
    const SceneCamera& cam = m_scene.CaptionCamera();
    // The swoop starts at (-0.99, 0.127, 0.5799), and the frame that takes the caption over
    // already moves the eye a tenth of the way to (0, 0, 4), giving z = 0.5799 + 0.34201 =
    // 0.92191.
    ExpectVec(cam.eye, {-0.99 + 0.99 * 0.1, 0.127 - 0.127 * 0.1, 0.5799 + (4 - 0.5799) * 0.1});
    ExpectVec(cam.target_eye, {0, 0, 4});
    // The first entry belongs to frame 1, so alphas[k] is the value of frame k + 1.
    std::vector<double> alphas{m_scene.CaptionAlpha()};
    for (int frame = 2; frame <= 30; ++frame) {
        m_scene.Advance();
        EXPECT_TRUE(m_scene.CaptionDrawn()) << frame;
        alphas.push_back(m_scene.CaptionAlpha());
    }
    // After the thirtieth frame the count is used up, yet that frame itself still counts as drawn,
    // with alpha 0. CaptionDrawn turns false one frame later than CaptionOn.
    EXPECT_FALSE(m_scene.CaptionOn());
    EXPECT_EQ(alphas[14], 1.0);  // frame 15: 15 frames left
    EXPECT_NEAR(alphas[15], 14.0 / 15, 1e-12);
    EXPECT_EQ(alphas[29], 0.0);
    Frames(1);
    EXPECT_FALSE(m_scene.CaptionDrawn());

    // A new caption restarts the count and the swoop.
    m_scene.ShowCaption("A");
    m_scene.ShowCaption("FINISHED");  // replaces the one not yet shown
    Frames(1);
    EXPECT_EQ(m_scene.Caption(), "FINISHED");
    // Thirty frames less the one that took the caption over.
    EXPECT_EQ(m_scene.CaptionFramesLeft(), 29);
}

TEST(PictureHandOverTest, HistogramCountsBrightnessAndRowsTurnBottomFirst) {
    struct Case {
        std::uint8_t r, g, b;
        int bin;
    };
    // 64 bins over 256 levels make four levels per bin: 100, 50 and 30 average 60, and 60 / 4 =
    // 15. A picture of one colour puts its 128 * 128 = 16384 pixels into a single bin.
    for (const Case c : {Case{0, 0, 0, 0}, Case{255, 255, 255, 63}, Case{100, 50, 30, 15}}) {
        auto h = MakePictureHandOver(Uniform(c.r, c.g, c.b));
        ASSERT_TRUE(h);
        for (int bin = 0; bin < kHistogramBins; ++bin)
            EXPECT_EQ(h->histogram[bin], bin == c.bin ? 16384 : 0) << int(c.r) << " bin " << bin;
    }

    ScenePicture top_red = Uniform(0, 0, 0);
    top_red.picture.rgb[0] = 255;  // top-left pixel
    top_red.aspect = 4000.0 / 3000.0;
    top_red.shot_time = 42;
    auto h = MakePictureHandOver(top_red);
    ASSERT_TRUE(h);
    // The top row of the picture becomes the last row handed over, because OpenGL expects texture
    // rows from the bottom up. The red byte moves from offset 0 to 127 * 128 * 3 = 48768.
    EXPECT_EQ(h->pixels[size_t(kScenePictureSide - 1) * kScenePictureSide * 3], 255);
    EXPECT_EQ(h->pixels[0], 0);
    EXPECT_DOUBLE_EQ(h->aspect, 4000.0 / 3000.0);
    EXPECT_EQ(h->shot_time, 42);

    // The buffer fits its 64 x 128 size exactly, so it is the size that gets this picture refused
    // and not a short buffer.
    ScenePicture wrong;
    wrong.picture.width = 64;
    wrong.picture.height = 128;
    wrong.picture.rgb.assign(64 * 128 * 3, 0);
    EXPECT_FALSE(MakePictureHandOver(wrong));
    EXPECT_FALSE(MakePictureHandOver(ScenePicture{}));
}

TEST_F(SceneStateTest, PicturesAlternateSlotsAndTheThirdReplacesTheFirst) {
    m_scene.AddPicture(Uniform(0, 0, 0, 100));
    Frames(1);
    EXPECT_TRUE(m_scene.Slot(0).visible);
    EXPECT_FALSE(m_scene.Slot(1).visible);
    EXPECT_EQ(m_scene.Slot(0).histogram[0], 16384);
    EXPECT_EQ(m_scene.Slot(0).upload.size(), size_t(128 * 128 * 3));
    // Taking over a picture stops the clock from following the present time and aims it at the
    // shooting time.
    EXPECT_FALSE(m_scene.ClockLive());
    EXPECT_EQ(m_scene.ClockTarget(), 100);

    m_scene.AddPicture(Uniform(255, 255, 255, 200));
    Frames(1);
    EXPECT_TRUE(m_scene.Slot(1).visible);
    EXPECT_EQ(m_scene.Slot(1).histogram[63], 16384);
    EXPECT_EQ(m_scene.Slot(0).histogram[0], 16384);

    m_scene.AddPicture(Uniform(100, 50, 30, 300));
    Frames(1);
    EXPECT_EQ(m_scene.Slot(0).histogram[15], 16384);
    EXPECT_EQ(m_scene.Slot(0).histogram[0], 0);
    EXPECT_EQ(m_scene.Slot(1).histogram[63], 16384);
    // The camera follows the newest card, which now sits in the reused slot 0.
    ExpectVec(m_scene.Camera().target_centre, m_scene.Slot(0).target);
}

TEST_F(SceneStateTest, CardFliesOutToTheRingAndTheCameraTurnsToIt) {
    m_fake.random = 0.5;  // theta 1.05, h 7.5, m 0.65, start height 7.5
    auto picture = Uniform(10, 10, 10);
    picture.aspect = 4.0 / 3.0;
    m_scene.AddPicture(picture);
    Frames(1);
    const double theta = 1.05;
    const PictureSlot& slot = m_scene.Slot(0);
    ExpectVec(slot.target, {6.3 * std::cos(theta), 7.5, 6.3 * std::sin(theta)});
    // The start lies on the same ray as the target, at 0.65 of the ring's radius of 6.3, which is
    // 4.095. With equal start and target heights only x and z change in the first frame, and the
    // distance from the axis grows to 4.3155.
    const Vec3 start{0.65 * 6.3 * std::cos(theta), 7.5, 0.65 * 6.3 * std::sin(theta)};
    // Taken over and moved a tenth of the way in the same frame.
    ExpectVec(slot.position, {start.x + (slot.target.x - start.x) * 0.1, 7.5,
                              start.z + (slot.target.z - start.z) * 0.1});
    EXPECT_NEAR(slot.turn, 270 - theta * 180 / std::numbers::pi, 1e-9);
    EXPECT_NEAR(slot.aspect, 4.0 / 3.0, 1e-12);
    ExpectVec(m_scene.Camera().target_eye, {4.2 * std::cos(theta), 7.5, 4.2 * std::sin(theta)});
    // The next card flies on from that angle.
    m_scene.AddPicture(picture);
    Frames(1);
    // Angles add up from card to card: 1.05 radians is about 60.16 degrees, so the first card
    // turns to 209.84 and the second to 149.68.
    EXPECT_NEAR(m_scene.Slot(1).turn, 270 - 2 * theta * 180 / std::numbers::pi, 1e-9);
}

TEST_F(SceneStateTest, ClockPanelRisesOnlyWhileAJobRunsWithFlyingPictures) {
    Frames(60);
    EXPECT_FALSE(m_scene.ClockShown());
    m_scene.SetSceneActive(true);
    Frames(60);
    EXPECT_TRUE(m_scene.ClockShown());
    // Height 0 is the raised position. The panel eases towards it, hence the wide tolerance.
    EXPECT_NEAR(m_scene.PanelHeight(), 0, 0.01);
    EXPECT_TRUE(m_scene.ClockLive());
    EXPECT_EQ(m_scene.ClockShownTime(), m_fake.now);
    m_scene.SetSceneActive(false);
    Frames(60);
    EXPECT_FALSE(m_scene.ClockShown());
}

TEST_F(SceneStateTest, FlyingPicturesOffShowNoCardsNorClockButDrivesAndCaptionsStay) {
    m_scene.SetFlyingPictures(false);
    m_scene.SetSceneActive(true);
    m_scene.SetSources("E:/DCIM/");
    m_scene.AddPicture(Uniform(0, 0, 0, 100));
    m_scene.ShowCaption("TAVIO");
    // Saved after SetSources has aimed the camera, so the comparison after the loop shows that the
    // waiting picture did not turn it.
    const Vec3 eye = m_scene.Camera().target_eye;
    for (int i = 0; i < 60; ++i) {
        m_scene.Advance();
        EXPECT_FALSE(m_scene.ClockShown());
        EXPECT_FALSE(m_scene.Slot(0).visible);
        EXPECT_FALSE(m_scene.Slot(1).visible);
        // Checked in the first frame only, since a caption lasts 30 frames and the loop runs 60.
        if (i == 0) {
            EXPECT_TRUE(m_scene.CaptionDrawn());
        }
    }
    EXPECT_EQ(m_scene.Camera().target_eye, eye);
    EXPECT_TRUE(m_scene.ClockLive());
    EXPECT_EQ(m_scene.Drive(4).state, kDriveResting);

    m_scene.SetFlyingPictures(true);  // a waiting picture flies once pictures are on again
    Frames(1);
    EXPECT_TRUE(m_scene.Slot(0).visible);
}

TEST_F(SceneStateTest, WhatArrivesBetweenTwoFramesIsTakenOverByTheNext) {
    // Captions and pictures shown between two frames: the last caption, and the last picture of
    // each slot (the slots take turns), are the ones the next frame takes over.
    m_scene.ShowCaption("FINISHED");
    m_scene.ShowCaption("CANCELED");
    m_scene.AddPicture(Uniform(0, 0, 0, 0));        // slot 0, replaced below
    m_scene.AddPicture(Uniform(255, 255, 255, 1));  // slot 1
    m_scene.AddPicture(Uniform(0, 0, 0, 2));        // slot 0
    m_scene.Advance();
    EXPECT_TRUE(m_scene.CaptionDrawn());
    EXPECT_EQ(m_scene.Caption(), "CANCELED");
    EXPECT_EQ(m_scene.Slot(0).histogram[0], 16384);
    EXPECT_EQ(m_scene.Slot(1).histogram[63], 16384);
}

// Builds times from local fields, so the expected dates and hours hold in whatever time zone the
// tests run.
std::int64_t LocalSeconds(int y, int mo, int d, int h, int mi, int s) {
    LocalTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    return FromLocalTime(t).value();
}

TEST_F(SceneStateTest, ClockRacesToTheShootingTimeWithATrailOfTheSweptSeconds) {
    struct Case {
        int from_second, to_offset;
        // Counted from the start of the minute the clock stood in and not wrapped at 60: 65 is
        // second 5 of the next minute, and -10 is second 50 of the minute before.
        int first, last;  // seconds of the trail's points
    };
    // Forward from second 50 to 5 of the next minute; back from 5 to 50 of the minute before.
    const Case cases[] = {{50, 25, 50, 65}, {5, -25, -10, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from_second);
        FakeSystem f;
        f.now = LocalSeconds(2023, 1, 30, 14, 20, c.from_second);
        SceneState s(f.Make());
        s.Init(1);
        s.SetSceneActive(true);
        for (int i = 0; i < 40; ++i)
            s.Advance();
        ASSERT_TRUE(s.ClockShown());
        EXPECT_EQ(s.Clock().second, c.from_second);
        EXPECT_FALSE(s.Clock().trail);
        EXPECT_EQ(s.Clock().date, "23.01.30");
        EXPECT_EQ(s.Clock().hour, 2);

        s.AddPicture(Uniform(0, 0, 0, f.now + c.to_offset));
        s.Advance();  // takes the picture; the hands still stand
        // 60 % of the gap in whole seconds: 25 * 6 / 10 = 15, or -15 when going back.
        EXPECT_EQ(s.ClockShownTime(), f.now + c.to_offset * 6 / 10);
        s.Advance();  // the hands jump 60 % of the gap: 15 seconds
        const ClockFace& face = s.Clock();
        ASSERT_TRUE(face.trail);
        ASSERT_EQ(face.trail_points.size(), size_t(c.last - c.first + 1));
        // Points run from the older to the newer second whichever way the hands moved, so the
        // trail is most opaque at the newer end in both cases.
        for (size_t k = 0; k < face.trail_points.size(); ++k) {
            EXPECT_EQ(face.trail_points[k].second, c.first + int(k));
            if (k > 0) {
                EXPECT_GE(face.trail_points[k].alpha, face.trail_points[k - 1].alpha);
            }
        }
        // (i - older end) / (newer end - i): 0 at the older end, 1 from half-way on.
        EXPECT_EQ(face.trail_points.front().alpha, 0.0);
        // Over a sweep of 15 seconds, point 5 gives 5 / (15 - 5) = 0.5. Point 10 gives 10 / 5 = 2,
        // which is held at 1.
        EXPECT_EQ(face.trail_points[5].alpha, 0.5);
        EXPECT_EQ(face.trail_points[10].alpha, 1.0);
        EXPECT_EQ(face.trail_points.back().alpha, 1.0);
    }
}

TEST(SceneDateTextTest, YearMonthDayOfTheLocalDate) {
    // The last second of one day and the first of another: a conversion through UTC instead of
    // local time would move one of them to a neighbouring date in most time zones.
    EXPECT_EQ(SceneState::DateText(LocalSeconds(2023, 1, 30, 23, 59, 59)), "23.01.30");
    EXPECT_EQ(SceneState::DateText(LocalSeconds(2100, 12, 1, 0, 0, 0)), "00.12.01");
    EXPECT_EQ(SceneState::DateText(-1), "00.00.00");  // before 1970: no conversion
}

}  // namespace
}  // namespace tavio
