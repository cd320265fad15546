// Where the running ruler listens for later starts: one socket per user and display, only in a
// folder that is the user's own and closed to everyone else.
#include "ProgramInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets an environment variable for the scope, or unsets it for a null value.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

TEST(InstanceDisplayName, IsTheDisplayWithoutItsScreenElseTheWaylandDisplay) {
    const struct {
        const char* display;
        const char* wayland;
        const char* name;
    } cases[] = {
        {":0", nullptr, ":0"},
        {":0.0", nullptr, ":0"},
        {":1.2", "wayland-0", ":1"},
        {"host.example:10.0", nullptr, "host.example:10"},
        {"", "wayland-1", "wayland-1"},
        {nullptr, "wayland-1", "wayland-1"},
        {nullptr, nullptr, "default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.display ? c.display : "(unset)") + " / " +
                     (c.wayland ? c.wayland : "(unset)"));
        ScopedVariable display("DISPLAY", c.display);
        ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(DisplayNameForInstance().toStdString(), c.name);
    }
}

TEST(InstanceCommands, OnlyTheKnownLinesNameACommand) {
    for (const InstanceCommand command : {InstanceCommand::Raise, InstanceCommand::Measure})
        EXPECT_EQ(ParseInstanceCommand(InstanceCommandText(command)), command);
    for (const char* other : {"", "Raise", "measure ", " measure", "measure\n", "open"})
        EXPECT_EQ(ParseInstanceCommand(other), std::nullopt) << other;
}

class InstanceSocketPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        ASSERT_TRUE(temporary_.isValid());
        ::chmod(QFile::encodeName(runtime_.path()).constData(), 0700);
    }
    // The folder of its own that the ruler makes under the temporary folder.
    QString OwnFolder() const {
        return temporary_.path() + QStringLiteral("/tessery-ruler-%1").arg(::getuid());
    }

    QTemporaryDir runtime_;
    QTemporaryDir temporary_;
    ScopedVariable tmpdir_{"TMPDIR", QFile::encodeName(temporary_.path()).constData()};
};

TEST_F(InstanceSocketPathTest, LiesInTheUsersRuntimeFolderNamedFromTheDisplay) {
    ScopedVariable runtime("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()).constData());
    EXPECT_EQ(InstanceSocketPath(QStringLiteral(":0")),
              runtime_.path() + QStringLiteral("/tessery-ruler-%3A0.socket"));
    EXPECT_NE(InstanceSocketPath(QStringLiteral(":0")), InstanceSocketPath(QStringLiteral(":1")));
    // Whatever the display is called, the socket stays a file of that folder, of a length a
    // socket's address can hold.
    for (const QString display :
         {QStringLiteral("../../etc/x"), QStringLiteral("/tmp/.X11-unix/X0"),
          QString(300, QLatin1Char('d')), QStringLiteral("a b\nc")}) {
        SCOPED_TRACE(display.toStdString());
        const QFileInfo socket(InstanceSocketPath(display));
        EXPECT_EQ(socket.absolutePath(), runtime_.path());
        EXPECT_LE(socket.fileName().size(), 80);
    }
    EXPECT_FALSE(QFileInfo::exists(OwnFolder()));
}

TEST_F(InstanceSocketPathTest, ElseLiesInAPrivateFolderOfItsOwnUnderTheTemporaryFolder) {
    QTemporaryDir open;
    ASSERT_TRUE(open.isValid());
    ::chmod(QFile::encodeName(open.path()).constData(), 0755);
    for (const char* runtime : {static_cast<const char*>(nullptr), "", "relative/run",
                                "/nonexistent-runtime-folder"}) {
        SCOPED_TRACE(runtime ? runtime : "(unset)");
        ScopedVariable variable("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(InstanceSocketPath(QStringLiteral(":0")),
                  OwnFolder() + QStringLiteral("/tessery-ruler-%3A0.socket"));
    }
    // A runtime folder that others may enter is not used either.
    ScopedVariable variable("XDG_RUNTIME_DIR", QFile::encodeName(open.path()).constData());
    EXPECT_TRUE(InstanceSocketPath(QStringLiteral(":0")).startsWith(OwnFolder() + '/'));
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(OwnFolder()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(InstanceSocketPathTest, IsNoneWhenTheFolderOfItsOwnIsOpenToOthersOrALink) {
    ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
    const QByteArray own = QFile::encodeName(OwnFolder());
    // Made by someone else before the ruler, open to all.
    ASSERT_EQ(::mkdir(own.constData(), 0777), 0);
    ::chmod(own.constData(), 0777);
    EXPECT_EQ(InstanceSocketPath(QStringLiteral(":0")), QString());
    ASSERT_EQ(::rmdir(own.constData()), 0);
    // A link to a private folder elsewhere.
    ASSERT_EQ(::symlink(QFile::encodeName(runtime_.path()).constData(), own.constData()), 0);
    EXPECT_EQ(InstanceSocketPath(QStringLiteral(":0")), QString());
}

} // namespace
