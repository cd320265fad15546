// The screen cast through the desktop portal, end to end in-process: the real PortalScreenCast
// against a stand-in portal on a private bus, reading real PipeWire streams from a private daemon.
#include "PortalScreenCast.h"
#include "DesktopPortal.h"
#include "PortalDesktop.h"
#include "PortalTestMain.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <limits>

namespace {

using State = PortalScreenCast::State;

// A colour of its own for every picture pixel of every source.
QRgb Colour(int source, int x, int y) {
    return qRgb((x * 7 + source * 90) & 0xFF, (y * 13 + source * 50) & 0xFF, (x + y * 3) & 0xFF);
}

QImage Picture(int source, QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, Colour(source, x, y));
    return picture;
}

constexpr QRgb Untouched = 0xFF808080;

// A target pixel as stored: QImage::pixel() would make an RGB32 pixel opaque on the way out.
QRgb Stored(const QImage& image, int x, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

// Three monitors as a compositor may give them: a plain one at the origin, blue first; one at
// scale 2 (frames of twice its logical size), red first, rows padded, the picture not at the
// buffer's start; one whose buffer is larger than the picture, which a crop marks, away from the
// origin both ways.
struct Monitor {
    TestVideoSource::Layout layout;
    QRect area;
};
const Monitor Monitors[] = {
    {{{320, 200}}, {0, 0, 320, 200}},
    {{{320, 200}, true, 64, 4096}, {320, 0, 160, 100}},
    {{{400, 300}, false, 0, 0, {40, 20, 240, 160}}, {100, 300, 240, 160}},
};

// The sources of the running test: new for every test, as a portal makes new nodes for every
// cast.
std::vector<std::unique_ptr<TestVideoSource>> sources;

QSize PictureSize(const Monitor& m) {
    return m.layout.crop.isEmpty() ? m.layout.size : m.layout.crop.size();
}

QJsonArray StreamsOf(std::initializer_list<int> which) {
    QJsonArray streams;
    for (int i : which) {
        const QRect& a = Monitors[i].area;
        streams.append(QJsonObject{{"node", int(sources[i]->Node())},
                                   {"position", QJsonArray{a.x(), a.y()}},
                                   {"size", QJsonArray{a.width(), a.height()}}});
    }
    return streams;
}

// The options of the last call of `method` the portal saw.
QJsonObject OptionsOf(const QString& method) {
    QJsonObject options;
    for (const QJsonValue call : desktop->Calls())
        if (call[QLatin1String("method")].toString() == method)
            options = call[QLatin1String("options")].toObject();
    return options;
}

int CountOf(const QString& method) {
    int count = 0;
    for (const QJsonValue call : desktop->Calls())
        count += call[QLatin1String("method")].toString() == method;
    return count;
}

QRgb PixelAt(PortalScreenCast& cast, QPoint x) {
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(Untouched);
    cast.Copy({x, QSize(1, 1)}, one, {0, 0});
    return Stored(one, 0, 0);
}

bool Shows(PortalScreenCast& cast, QPoint x, QRgb colour) {
    return WaitFor([&] { return PixelAt(cast, x) == colour; });
}

class PortalScreenCastTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const Monitor& m : Monitors) {
            sources.push_back(std::make_unique<TestVideoSource>(m.layout));
            ASSERT_NE(sources.back()->Node(), 0u) << "a test video source did not appear";
            sources.back()->Show(Picture(int(&m - Monitors), PictureSize(m)));
        }
        desktop->SetPresent(true);
        desktop->Configure({{"streams", StreamsOf({0, 1, 2})}});
    }
    void TearDown() override { sources.clear(); }
    // Starts `cast` and waits until it runs and shows every monitor's first pixel.
    void Run(PortalScreenCast& cast) {
        cast.Start();
        ASSERT_TRUE(WaitFor([&] { return cast.CurrentState() == State::Running; }))
            << "state " << int(cast.CurrentState());
        for (const Monitor& m : Monitors)
            ASSERT_TRUE(Shows(cast, m.area.topLeft(), Colour(int(&m - Monitors), 0, 0)))
                << "monitor at " << m.area.x() << "," << m.area.y();
    }
};

struct PixelCase {
    QPoint x;
    // The monitor whose picture pixel shows there; -1 where none does.
    int monitor;
    QPoint picture;
};

TEST_F(PortalScreenCastTest, EveryXPixelShowsItsMonitorsPicturePixel) {
    PortalScreenCast cast({});
    Run(cast);
    const PixelCase cases[] = {
        {{10, 20}, 0, {10, 20}},    {{319, 199}, 0, {319, 199}}, {{320, 0}, 1, {0, 0}},
        {{400, 50}, 1, {160, 100}}, {{479, 99}, 1, {318, 198}},  {{480, 50}, -1, {}},
        {{400, 150}, -1, {}},       {{100, 300}, 2, {0, 0}},     {{339, 459}, 2, {239, 159}},
        {{99, 300}, -1, {}},        {{340, 400}, -1, {}},        {{200, 460}, -1, {}},
    };
    QImage target(500, 500, QImage::Format_RGB32);
    target.fill(Untouched);

    cast.Copy({0, 0, 500, 500}, target, {0, 0});

    for (const PixelCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "X pixel " << c.x.x() << "," << c.x.y());
        const QRgb wanted =
            c.monitor < 0 ? Untouched : Colour(c.monitor, c.picture.x(), c.picture.y());
        EXPECT_EQ(Stored(target, c.x.x(), c.x.y()), wanted);
    }
}

TEST_F(PortalScreenCastTest, AMagnifierSizedCopyLandsAtItsOffsetAndStopsAtTheTargetsEdge) {
    PortalScreenCast cast({});
    Run(cast);
    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(Untouched);

    // Across the plain monitor's right edge into the scaled one, from (5, 5) of the target.
    cast.Copy({300, 60, 64, 64}, target, {5, 5});

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const QPoint at(300 + x - 5, 60 + y - 5);
            QRgb wanted = Untouched;
            if (x >= 5 && y >= 5)
                wanted = at.x() < 320 ? Colour(0, at.x(), at.y())
                                      : Colour(1, 2 * (at.x() - 320), 2 * at.y());
            ASSERT_EQ(Stored(target, x, y), wanted) << "at " << x << "," << y;
        }
}

TEST_F(PortalScreenCastTest, ANewFrameReplacesTheOldAndFramesComeAgainAfterAnIdlePause) {
    PortalScreenCast cast({});
    Run(cast);
    sources[0]->Show(Picture(5, PictureSize(Monitors[0])));
    EXPECT_TRUE(Shows(cast, {7, 9}, Colour(5, 7, 9)));

    // Long enough without a read for the streams to pause.
    WaitFor([] { return false; }, 1600);
    sources[0]->Show(Picture(6, PictureSize(Monitors[0])));
    EXPECT_TRUE(Shows(cast, {7, 9}, Colour(6, 7, 9)));
}

TEST_F(PortalScreenCastTest, TheRestoreTokenGivenIsReportedAndOfferedNextTime) {
    QStringList reported;
    {
        desktop->Configure(
            {{"streams", StreamsOf({0})}, {"restore_token", "token-one"}, {"cursor_modes", 7}});
        PortalScreenCast cast({});
        cast.ScreenCastTokenChanged = [&](const QString& token) { reported << token; };
        cast.Start();
        ASSERT_TRUE(WaitFor([&] { return cast.CurrentState() == State::Running; }));
        EXPECT_EQ(cast.ScreenCastToken(), "token-one");
        const QJsonObject asked = OptionsOf("SelectSources");
        EXPECT_EQ(asked["types"].toInt(), 1);
        EXPECT_EQ(asked["multiple"].toBool(), true);
        EXPECT_EQ(asked["persist_mode"].toInt(), 2);
        EXPECT_EQ(asked["cursor_mode"].toInt(), 1) << "hidden, as offered";
        EXPECT_FALSE(asked.contains("restore_token"));
    }
    EXPECT_EQ(reported, QStringList{"token-one"});
    // The session ends with the object, so the portal stops the cast.
    EXPECT_TRUE(WaitFor([] { return CountOf("Session.Close") == 1; }));

    // A portal that offers only an embedded cursor: none is asked for.
    desktop->Configure(
        {{"streams", StreamsOf({0})}, {"restore_token", "token-two"}, {"cursor_modes", 2}});
    PortalScreenCast again("token-one");
    again.ScreenCastTokenChanged = [&](const QString& token) { reported << token; };
    again.Start();
    ASSERT_TRUE(WaitFor([&] { return again.CurrentState() == State::Running; }));
    const QJsonObject asked = OptionsOf("SelectSources");
    EXPECT_EQ(asked["restore_token"].toString(), "token-one");
    EXPECT_FALSE(asked.contains("cursor_mode"));
    EXPECT_EQ(again.ScreenCastToken(), "token-two");
    EXPECT_EQ(reported, (QStringList{"token-one", "token-two"}));
}

struct Answer {
    const char* name;
    QJsonObject config;
    bool portalPresent;
    State state;
};

void PrintTo(const Answer& answer, std::ostream* out) {
    *out << answer.name;
}

class PortalAnswerTest : public PortalScreenCastTest,
                         public ::testing::WithParamInterface<Answer> {};

TEST_P(PortalAnswerTest, EndsInItsStateAndShowsNothing) {
    const Answer& answer = GetParam();
    QJsonObject config = answer.config;
    if (!config.contains("streams")) config["streams"] = StreamsOf({0});
    desktop->Configure(config);
    desktop->SetPresent(answer.portalPresent);
    PortalScreenCast cast({});

    cast.Start();

    ASSERT_TRUE(WaitFor([&] {
        return cast.CurrentState() != State::Asking && cast.CurrentState() != State::Idle;
    }));
    EXPECT_EQ(cast.CurrentState(), answer.state);
    EXPECT_EQ(PixelAt(cast, {10, 10}), Untouched);
}

const Answer Answers[] = {
    {"user_cancels_the_chooser", {{"answers", QJsonObject{{"Start", 1}}}}, true, State::Refused},
    {"user_cancels_the_sources",
     {{"answers", QJsonObject{{"SelectSources", 1}}}},
     true,
     State::Refused},
    {"session_refused", {{"answers", QJsonObject{{"CreateSession", 2}}}}, true, State::Unavailable},
    {"start_fails", {{"answers", QJsonObject{{"Start", 2}}}}, true, State::Unavailable},
    {"no_screen_cast_interface", {{"screencast", false}}, true, State::Unavailable},
    {"windows_only", {{"source_types", 2}}, true, State::Unavailable},
    {"no_streams", {{"streams", QJsonArray()}}, true, State::Unavailable},
    {"no_portal", {}, false, State::Unavailable},
};
INSTANTIATE_TEST_SUITE_P(Answers, PortalAnswerTest, ::testing::ValuesIn(Answers),
                         [](const auto& info) { return std::string(info.param.name); });

// A hostile or broken portal: streams at places or with sizes that no monitor can have show
// nowhere (no read outside their frames, no overflow), while a sound stream beside them shows.
TEST_F(PortalScreenCastTest, AStreamNoMonitorCanHaveShowsNowhere) {
    constexpr int Min = std::numeric_limits<int>::min(), Max = std::numeric_limits<int>::max();
    const QRect& sound = Monitors[2].area;
    QJsonArray streams{QJsonObject{{"node", int(sources[2]->Node())},
                                   {"position", QJsonArray{sound.x(), sound.y()}},
                                   {"size", QJsonArray{sound.width(), sound.height()}}}};
    const int places[][4] = {
        {Min, Min, 100, 100}, {Max - 50, Max - 50, 100, 100}, {0, 0, Max, Max}, {0, 0, 70000, 100},
        {-2000000, 0, 0, 0},
    };
    // A source of its own for each, as a portal gives a node for each monitor.
    std::vector<std::unique_ptr<TestVideoSource>> hostile;
    for (const auto& p : places) {
        hostile.push_back(std::make_unique<TestVideoSource>(Monitors[0].layout));
        ASSERT_NE(hostile.back()->Node(), 0u);
        hostile.back()->Show(Picture(7, PictureSize(Monitors[0])));
        streams.append(QJsonObject{{"node", int(hostile.back()->Node())},
                                   {"position", QJsonArray{p[0], p[1]}},
                                   {"size", QJsonArray{p[2], p[3]}}});
    }
    desktop->Configure({{"streams", streams}});
    PortalScreenCast cast({});
    cast.Start();
    ASSERT_TRUE(WaitFor([&] { return cast.CurrentState() == State::Running; }));
    ASSERT_TRUE(Shows(cast, sound.topLeft(), Colour(2, 0, 0)));

    QImage target(300, 300, QImage::Format_RGB32);
    const auto touched = [&] {
        target.fill(Untouched);
        cast.Copy({0, 0, 300, 300}, target, {0, 0});
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
                if (Stored(target, x, y) != Untouched) return true;
        return false;
    };
    // The hostile streams' frames keep coming; none of them may land anywhere.
    EXPECT_FALSE(WaitFor(touched, 1500));
}

TEST_F(PortalScreenCastTest, ReadsNeverWaitForTheUser) {
    desktop->Configure({{"streams", StreamsOf({0})}, {"hold", QJsonArray{"Start"}}});
    PortalScreenCast cast({});
    cast.Start();
    // The chooser is up: the portal keeps its answer until released.
    ASSERT_TRUE(WaitFor([] { return desktop->Held() == 1; }));
    QImage target(20, 20, QImage::Format_RGB32);
    target.fill(Untouched);

    cast.Copy({0, 0, 20, 20}, target, {0, 0});
    cast.Start();

    EXPECT_EQ(cast.CurrentState(), State::Asking);
    EXPECT_EQ(Stored(target, 10, 10), Untouched);
    EXPECT_EQ(CountOf("CreateSession"), 1) << "a second Start while asking asks nothing";
    desktop->Release();
    EXPECT_TRUE(WaitFor([&] { return cast.CurrentState() == State::Running; }));
    EXPECT_TRUE(Shows(cast, {10, 10}, Colour(0, 10, 10)));
}

TEST_F(PortalScreenCastTest, ACastTheUserStopsEndsAndCanBeAskedForAgain) {
    PortalScreenCast cast({});
    Run(cast);
    desktop->CloseSessions();
    ASSERT_TRUE(WaitFor([&] { return cast.CurrentState() == State::Unavailable; }));
    EXPECT_EQ(PixelAt(cast, {10, 10}), Untouched);

    cast.Start();
    EXPECT_TRUE(WaitFor([&] { return cast.CurrentState() == State::Running; }));
    EXPECT_TRUE(Shows(cast, {10, 10}, Colour(0, 10, 10)));
}

TEST_F(PortalScreenCastTest, AStreamWhoseNodeGoesAwayEndsTheCast) {
    auto extra = std::make_unique<TestVideoSource>(Monitors[0].layout);
    desktop->Configure({{"streams", QJsonArray{QJsonObject{{"node", int(extra->Node())},
                                                           {"position", QJsonArray{0, 0}},
                                                           {"size", QJsonArray{320, 200}}}}}});
    extra->Show(Picture(7, PictureSize(Monitors[0])));
    PortalScreenCast cast({});
    cast.Start();
    ASSERT_TRUE(Shows(cast, {3, 4}, Colour(7, 3, 4)));

    extra.reset();

    EXPECT_TRUE(WaitFor([&] { return cast.CurrentState() == State::Unavailable; }));
    EXPECT_EQ(PixelAt(cast, {3, 4}), Untouched);
}

TEST_F(PortalScreenCastTest, ACastThatShowsNothingForSecondsSaysSoUntilItsFirstFrame) {
    // Linked, but the desktop sends nothing (or nothing linked it at all).
    auto silent = std::make_unique<TestVideoSource>(Monitors[0].layout);
    desktop->Configure({{"streams", QJsonArray{QJsonObject{{"node", int(silent->Node())},
                                                           {"position", QJsonArray{0, 0}},
                                                           {"size", QJsonArray{320, 200}}}}}});
    PortalScreenCast cast({});
    cast.Start();
    ASSERT_TRUE(WaitFor([&] { return cast.CurrentState() == State::Running; }));
    EXPECT_FALSE(cast.ShowsNothing()) << "a first frame needs a moment";
    EXPECT_TRUE(WaitFor([&] { return cast.ShowsNothing(); }, 5000));
    EXPECT_EQ(PixelAt(cast, {3, 4}), Untouched);

    silent->Show(Picture(7, PictureSize(Monitors[0])));
    ASSERT_TRUE(Shows(cast, {3, 4}, Colour(7, 3, 4)));
    EXPECT_FALSE(cast.ShowsNothing());
    EXPECT_EQ(cast.CurrentState(), State::Running);
}

// A freeze takes only frames that arrived after its moment: the compositor draws the screen
// without the program's windows only after they left it.
TEST_F(PortalScreenCastTest, AWaitForFramesTakesOnlyFramesThatArrivedAfterItsMoment) {
    using std::chrono::steady_clock;
    PortalScreenCast cast({});
    Run(cast);
    struct Case {
        const char* what;
        QRect area;
        steady_clock::time_point since;
        bool arrives;
    };
    const Case cases[] = {
        // The sources send their pictures again every 100 ms.
        {"frames from now on", Monitors[0].area, steady_clock::now(), true},
        {"on two monitors", Monitors[0].area.united(Monitors[1].area), steady_clock::now(), true},
        {"none can come after a moment to come", Monitors[0].area,
         steady_clock::now() + std::chrono::hours(1), false},
        {"no stream shows the area", {5000, 5000, 10, 10}, steady_clock::now(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cast.WaitForFrames(c.area, c.since, 400), c.arrives);
    }
}

// A portal whose cast shows monitor 0 with the ruler on it: picture 0, the ruler's area read.
class CastFreezeTest : public PortalScreenCastTest {
protected:
    void SetUp() override {
        PortalScreenCastTest::SetUp();
        QImage one(1, 1, QImage::Format_RGB32);
        ASSERT_TRUE(WaitFor([&] {
            portal.Copy({3, 4, 1, 1}, one, {0, 0});
            return Stored(one, 0, 0) == Colour(0, 3, 4);
        }));
    }
    DesktopPortal portal;
    const QRect ruler{40, 50, 200, 60};
};

TEST_F(CastFreezeTest, AFreezeReadsTheCastsFirstFrameWithoutTheRulerAndAsksForNoScreenshot) {
    portal.Leaving(ruler, {});
    // What the monitor shows once the ruler has left it.
    sources[0]->Show(Picture(5, PictureSize(Monitors[0])));
    ASSERT_TRUE(portal.Refresh());
    const QImage frozen = portal.Grab(Monitors[0].area, Untouched);
    EXPECT_TRUE(portal.Problem().isEmpty());
    EXPECT_EQ(CountOf("Screenshot"), 0);
    ASSERT_EQ(frozen.size(), Monitors[0].area.size());
    for (const QPoint p : {QPoint(0, 0), QPoint(50, 60), QPoint(319, 199), QPoint(160, 100)})
        EXPECT_EQ(Stored(frozen, p.x(), p.y()), Colour(5, p.x(), p.y()))
            << "at " << p.x() << "," << p.y();
}

TEST_F(CastFreezeTest, FramesThatStillShowTheRulerWhereItStoodAreNoFreezesPicture) {
    // The compositor hands over its last picture again, the ruler still in it.
    portal.Leaving(ruler, {});
    ASSERT_TRUE(portal.Refresh());
    portal.Grab(Monitors[0].area, Untouched);
    EXPECT_EQ(CountOf("Screenshot"), 1);
}

TEST_F(CastFreezeTest, AScreenshotThatStillShowsTheRulerIsTakenAgainAFewTimesAtMost) {
    // The cast hands over its last picture again, and so does the desktop's screenshot.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("screenshot.png"));
    QImage screenshot(QGuiApplication::primaryScreen()->virtualGeometry().size(),
                      QImage::Format_RGB32);
    screenshot.fill(Qt::black);
    QPainter(&screenshot).drawImage(0, 0, Picture(0, PictureSize(Monitors[0])));
    ASSERT_TRUE(screenshot.save(file));
    desktop->Configure({{"streams", StreamsOf({0, 1, 2})}, {"screenshot_file", file}});
    portal.Leaving(ruler, {});
    ASSERT_TRUE(portal.Refresh());
    portal.Grab(Monitors[0].area, Untouched);
    EXPECT_EQ(CountOf("Screenshot"), 4);
}

TEST_F(CastFreezeTest, AWindowThatLeftAnotherMonitorDoesNotHoldUpTheFreeze) {
    portal.Leaving(Monitors[1].area.adjusted(10, 10, -10, -10), {});
    ASSERT_TRUE(portal.Refresh());
    const QImage frozen = portal.Grab(Monitors[0].area, Untouched);
    EXPECT_EQ(CountOf("Screenshot"), 0);
    EXPECT_EQ(Stored(frozen, 3, 4), Colour(0, 3, 4));
}

TEST_F(PortalScreenCastTest, AFreezeAsksForTheScreenshotWhenTheCastGivesNoNewFrameInTime) {
    // A monitor whose stream has given no frame at all.
    auto silent = std::make_unique<TestVideoSource>(Monitors[0].layout);
    desktop->Configure({{"streams", QJsonArray{QJsonObject{{"node", int(silent->Node())},
                                                           {"position", QJsonArray{0, 0}},
                                                           {"size", QJsonArray{320, 200}}}}}});
    DesktopPortal portal;
    QImage one(1, 1, QImage::Format_RGB32);
    portal.Copy({3, 4, 1, 1}, one, {0, 0});
    ASSERT_TRUE(WaitFor([&] {
        portal.Copy({3, 4, 1, 1}, one, {0, 0});
        return portal.LiveProblem().isEmpty() && CountOf("OpenPipeWireRemote") == 1;
    }));
    WaitFor([] { return false; }, 200);
    ASSERT_TRUE(portal.Refresh());
    portal.Grab(Monitors[0].area, Untouched);
    EXPECT_EQ(CountOf("Screenshot"), 1);
}

TEST_F(PortalScreenCastTest, ACastTheDesktopGivesBackUnaskedEndsWhileNothingReadsIt) {
    desktop->Configure({{"streams", StreamsOf({0})}, {"restore_token", "token-one"}});
    PortalScreenCast cast(QStringLiteral("kept"));
    cast.Start();
    ASSERT_TRUE(Shows(cast, {3, 4}, Colour(0, 3, 4)));
    // Seconds without a read: the desktop no longer says that the screen is being shared.
    ASSERT_TRUE(WaitFor([&] { return cast.CurrentState() == State::Idle; }, 13000));
    EXPECT_EQ(CountOf("Session.Close"), 1);
    EXPECT_EQ(PixelAt(cast, {3, 4}), Untouched);

    // A freeze likely soon asks again with the newest token, which the desktop answers unasked.
    cast.KeepActive(true);
    EXPECT_TRUE(WaitFor([&] { return cast.CurrentState() == State::Running; }));
    EXPECT_EQ(OptionsOf("SelectSources")["restore_token"].toString(), "token-one");
    EXPECT_TRUE(Shows(cast, {3, 4}, Colour(0, 3, 4)));
}

TEST_F(PortalScreenCastTest, ACastThatWouldNeedANewQuestionIsKeptWhileNothingReadsIt) {
    // No token: ending the cast would mean asking the user again at the next read.
    PortalScreenCast cast({});
    Run(cast);
    WaitFor([] { return false; }, 11000);
    EXPECT_EQ(cast.CurrentState(), State::Running);
    EXPECT_EQ(CountOf("Session.Close"), 0);
}

TEST_F(PortalScreenCastTest, WithATokenTheUserCountsAsAskedOnlyWhenTheDesktopDoesNotAnswerAtOnce) {
    desktop->Configure({{"streams", StreamsOf({0})}, {"hold", QJsonArray{"Start"}}});
    PortalScreenCast asked({});
    asked.Start();
    EXPECT_TRUE(asked.AskingUser()) << "without a token the desktop asks";

    PortalScreenCast kept(QStringLiteral("kept"));
    int changes = 0;
    kept.StateChanged = [&](State) { ++changes; };
    kept.Start();
    EXPECT_FALSE(kept.AskingUser()) << "a token is answered without a question";
    ASSERT_TRUE(WaitFor([] { return desktop->Held() == 2; }));
    const int before = changes;
    // Still no answer: the desktop asks after all, and the ruler hears of it.
    EXPECT_TRUE(WaitFor([&] { return kept.AskingUser() && changes > before; }, 3000));
    desktop->Release();
}

} // namespace
