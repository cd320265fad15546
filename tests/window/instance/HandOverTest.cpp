// A later start of the program hands its command to the ruler that runs: the ruler comes to the
// front, or the measuring bench opens on the monitor under the pointer; a socket left by a ruler
// that crashed does not stop a new one, and anything but a known command is ignored.
#include "ProgramFixture.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Outcome = ProgramInstance::Outcome;

class HandOverTest : public ProgramFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        Start();
    }

    QString SocketPath() const { return folder_.path() + QStringLiteral("/ruler.socket"); }

    // The ruler that runs, as the program's start makes it: first the claim, then (once its
    // window is on its way) the socket.
    void Claim() {
        running_ = std::make_unique<ProgramInstance>(SocketPath());
        ASSERT_EQ(running_->HandOverOrClaim(InstanceCommand::Raise), Outcome::First);
        running_->OnCommand = [](InstanceCommand command) { Ruler().AnswerLaterStart(command); };
    }
    void Listen() {
        Claim();
        ASSERT_TRUE(running_->Listen());
    }

    // A later start running in a thread of its own, as it would in a process of its own.
    static std::future<Outcome> BeginLaterStart(const QString& path, InstanceCommand command) {
        return std::async(std::launch::async, [path, command] {
            return ProgramInstance(path).HandOverOrClaim(command);
        });
    }

    static bool Ended(std::future<Outcome>& later) {
        return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    // A later start while this one's event loop answers; what it comes to, once the command
    // has run.
    static Outcome LaterStart(const QString& path, InstanceCommand command) {
        auto later = BeginLaterStart(path, command);
        const bool ended = QTest::qWaitFor([&] { return Ended(later); }, 15000);
        if (!ended) ADD_FAILURE() << "the later start did not end";
        QTest::qWait(50);
        return later.get();
    }

    // Connects as a later start would and sends `bytes`; what comes back before the ruler
    // hangs up, or "(still open)" when it does not.
    QByteArray Send(const QByteArray& bytes) {
        QLocalSocket socket;
        socket.connectToServer(SocketPath());
        if (!socket.waitForConnected(1000)) return QByteArrayLiteral("(no connection)");
        socket.write(bytes);
        socket.flush();
        QByteArray reply;
        const bool hungUp = QTest::qWaitFor(
            [&] {
                reply += socket.readAll();
                return socket.state() == QLocalSocket::UnconnectedState;
            },
            ProgramInstance::ReadTimeoutMs + 2000);
        return hungUp ? reply : QByteArrayLiteral("(still open)");
    }

    QTemporaryDir folder_;
    std::unique_ptr<ProgramInstance> running_;
};

TEST_F(HandOverTest, AStartWithMeasureOpensTheBenchOnTheMonitorUnderThePointerInTheRunningRuler) {
    ShowRuler();
    Listen();
    Desktop().Pointer = {300, 200};
    EXPECT_EQ(LaterStart(SocketPath(), InstanceCommand::Measure), Outcome::HandedOver);
    ASSERT_TRUE(Bench().isVisible());
    EXPECT_FALSE(Ruler().isVisible());
    EXPECT_EQ(Bench().geometry(), QRect(QPoint(0, 0), Desktop().Desktop.size()));
    EXPECT_TRUE(Bench().Image1 == Desktop().Desktop);

    // A second one while the bench is up changes nothing; Esc brings the ruler back.
    EXPECT_EQ(LaterStart(SocketPath(), InstanceCommand::Measure), Outcome::HandedOver);
    EXPECT_EQ(LaterStart(SocketPath(), InstanceCommand::Raise), Outcome::HandedOver);
    EXPECT_TRUE(Bench().isVisible());
    EXPECT_FALSE(Ruler().isVisible());
    QTest::keyClick(&Bench(), Qt::Key_Escape);
    EXPECT_TRUE(Ruler().isVisible());
    EXPECT_FALSE(Bench().isVisible());
}

TEST_F(HandOverTest, APlainStartBringsAMinimisedRulerBack) {
    ShowRuler();
    Ruler().showMinimized();
    HandleEvents();
    ASSERT_TRUE(Ruler().isMinimized());
    Listen();
    EXPECT_EQ(LaterStart(SocketPath(), InstanceCommand::Raise), Outcome::HandedOver);
    EXPECT_TRUE(Ruler().isVisible());
    EXPECT_FALSE(Ruler().isMinimized());
    EXPECT_FALSE(Bench().isVisible());
}

TEST_F(HandOverTest, ASocketLeftByARulerThatCrashedDoesNotStopTheNextStart) {
    // A socket file that nobody listens on any more, as a killed ruler leaves it.
    const QByteArray path = SocketPath().toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(SocketPath()));
    // And its lock file, which nobody holds any more.
    QFile lock(SocketPath() + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("4242\n");
    lock.close();

    Listen();
    EXPECT_EQ(LaterStart(SocketPath(), InstanceCommand::Measure), Outcome::HandedOver);
    EXPECT_TRUE(Bench().isVisible());
}

TEST_F(HandOverTest, AStartWhileTheRulerIsStillStartingWaitsUntilItListensAndHandsOver) {
    ShowRuler();
    Claim();
    Desktop().Pointer = {300, 200};
    auto later = BeginLaterStart(SocketPath(), InstanceCommand::Measure);
    // No second ruler while the first has its lock and no socket yet.
    QTest::qWait(300);
    EXPECT_FALSE(Ended(later));
    ASSERT_TRUE(running_->Listen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ended(later); }, 15000));
    EXPECT_EQ(later.get(), Outcome::HandedOver);
    EXPECT_TRUE(QTest::qWaitFor([] { return Bench().isVisible(); }, 2000));
}

TEST_F(HandOverTest, ARulerThatEndedLetsTheNextStartBeTheRuler) {
    Listen();
    running_.reset();
    EXPECT_FALSE(QFileInfo::exists(SocketPath()));
    EXPECT_EQ(LaterStart(SocketPath(), InstanceCommand::Raise), Outcome::First);
}

TEST_F(HandOverTest, WithoutRoomForTheSocketsNameTheRulerRunsAlone) {
    ProgramInstance instance(folder_.path() + QLatin1Char('/') + QString(120, QLatin1Char('s')));
    EXPECT_EQ(instance.HandOverOrClaim(InstanceCommand::Raise), Outcome::Alone);
    EXPECT_FALSE(instance.Listen());
}

TEST_F(HandOverTest, ARulerThatDoesNotAnswerIsLeftRunningAndNoSecondOneStarts) {
    {
        SCOPED_TRACE("a ruler that holds its lock and never listens");
        Claim();
        EXPECT_EQ(LaterStart(SocketPath(), InstanceCommand::Raise), Outcome::NoAnswer);
        EXPECT_FALSE(QFileInfo::exists(SocketPath()));
        running_.reset();
    }

    // Takes the connection and never answers, as a ruler stuck in a long wait would.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(SocketPath()));
    EXPECT_EQ(LaterStart(SocketPath(), InstanceCommand::Raise), Outcome::NoAnswer);
    EXPECT_TRUE(silent.isListening());
    QLocalSocket stillThere;
    stillThere.connectToServer(SocketPath());
    EXPECT_TRUE(stillThere.waitForConnected(1000));
    EXPECT_FALSE(Ruler().isVisible());
}

TEST_F(HandOverTest, AnythingButAKnownCommandIsIgnoredAndTheConnectionCutOff) {
    Listen();
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"nothing at all", QByteArray()},
        {"a command without its line's end", QByteArrayLiteral("measure")},
        {"another case", QByteArrayLiteral("MEASURE\n")},
        {"more after the command", QByteArrayLiteral("measure now\n")},
        {"a carriage return", QByteArrayLiteral("raise\r\n")},
        {"a zero byte first", QByteArray("\0measure\n", 9)},
        {"a long line", QByteArray(ProgramInstance::MaxCommandLength + 1, 'm') + '\n'},
        {"a long text without a line's end", QByteArray(4096, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Send(c.bytes), QByteArray());
        QTest::qWait(20);
        EXPECT_FALSE(Ruler().isVisible());
        EXPECT_FALSE(Bench().isVisible());
    }
    // The ruler still answers what it knows.
    EXPECT_EQ(Send(QByteArrayLiteral("raise\n")), QByteArrayLiteral("ok\n"));
    QTest::qWait(20);
    EXPECT_TRUE(Ruler().isVisible());
    EXPECT_FALSE(Bench().isVisible());
}

} // namespace
