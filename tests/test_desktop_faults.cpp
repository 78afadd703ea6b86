// What a desktop unlike the test machine throws at the start, tried on the real program on an X
// display of its own (run through with_xvfb.sh): message buses that hang, are missing or cannot
// be reached, no HOME, no fonts and fonts other than the program's. For each case the main window
// is mapped within a second of the start (or, with no font at all, no window opens and the
// program ends with status 2), standard error holds exactly the one line due or nothing, the
// program ends with status 0 when its window is closed, no D-Bus daemon is started for it and
// no process it started outlives it. The test process makes itself the reaper of orphaned
// descendants, so that whatever the program leaves behind becomes its child, where it is seen.
// A second part builds every window with only DejaVu's faces installed and checks that no text
// is cut.

#include "forms/windows.h"
#include "formwindow.h"
#include "gui.h"
#include "runtime/layout.h"

#include "app/windowset.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr int windowDeadlineMs = 1000; // from the start to the main window on the display
constexpr int patienceMs = 6000;       // how long a test waits for what is late before failing
const char mainCaption[] = "Helmira Geometric Calculator";
const char programClass[] = "helmira-geometric-calculator";

// A socket that takes every connection and never answers on any: a bus that hangs.
class SilentServer {
public:
    // `name` is a file path, or an abstract socket name after a '@'.
    bool listen(const QByteArray &name) {
        m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const bool abstract = name.startsWith('@');
        const QByteArray path = abstract ? name.mid(1) : name;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.constData(), path.size());
        // A path ends in a nul byte; an abstract name starts with one.
        const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(m_fd, 64) != 0)
            return false;
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
            for (int fd; (fd = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
                m_accepted.push_back(fd);
        });
        return true;
    }
    ~SilentServer() {
        m_notifier.reset();
        for (const int fd : m_accepted)
            close(fd);
        if (m_fd >= 0)
            close(m_fd);
    }
    // How many connections it has taken.
    int taken() const { return int(m_accepted.size()); }

private:
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<int> m_accepted;
};

// A D-Bus daemon of the test's own, listening on `address`.
class Bus {
public:
    bool start(const QString &address) {
        m_address = address;
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1"),
                        QStringLiteral("--address=") + address});
        // It prints its address once it listens.
        return m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000);
    }
    ~Bus() {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    qint64 pid() const { return m_daemon.processId(); }
    const QString &address() const { return m_address; }

    // Whether the process `pid` holds a connection to this bus.
    bool connected(qint64 pid) const {
        const QString name = QStringLiteral("probe-%1").arg(pid);
        bool found = false;
        {
            QDBusConnection bus = QDBusConnection::connectToBus(m_address, name);
            const QStringList names = bus.interface()->registeredServiceNames().value();
            for (const QString &each : names)
                if (bus.interface()->servicePid(each).value() == uint(pid))
                    found = true;
        }
        QDBusConnection::disconnectFromBus(name);
        return found;
    }

private:
    QProcess m_daemon;
    QString m_address;
};

// The X display's root window, watched for windows being mapped on it.
class XDisplay {
public:
    bool open() {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        return true;
    }
    ~XDisplay() {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    // Returns the program's main window if it was mapped since the last call.
    xcb_window_t mappedMainWindow() {
        xcb_window_t found = XCB_NONE;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto *mapped = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (found == XCB_NONE && isMainWindow(mapped->window))
                    found = mapped->window;
            }
            std::free(event);
        }
        return found;
    }

    // Asks the window to close as the title bar's close button does.
    void close(xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(m_connection);
    }

    // Sets the root window's AT_SPI_BUS property, or deletes it for an empty address.
    void setAccessibilityBusProperty(const QByteArray &address) {
        if (address.isEmpty())
            xcb_delete_property(m_connection, m_root, atom("AT_SPI_BUS"));
        else
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("AT_SPI_BUS"),
                                XCB_ATOM_STRING, 8, uint32_t(address.size()), address.constData());
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t atom(const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    QByteArray property(xcb_window_t window, xcb_atom_t name) {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, name, XCB_ATOM_ANY, 0, 256),
            nullptr);
        if (!reply)
            return {};
        const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return value;
    }

    bool isMainWindow(xcb_window_t window) {
        // WM_CLASS is "instance\0class\0".
        return property(window, XCB_ATOM_WM_CLASS).startsWith(QByteArray(programClass) + '\0') &&
               property(window, XCB_ATOM_WM_NAME) == mainCaption;
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
};

// The processes whose parent is this one, with their command names, less those in `known`.
QStringList childProcesses(const std::set<qint64> &known) {
    QStringList found;
    const QString self = QString::number(getpid());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || known.count(pid))
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(entry));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        QString name;
        bool child = false;
        bool zombie = false;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                name = QString::fromUtf8(line.mid(5).trimmed());
            else if (line.startsWith("PPid:"))
                child = QString::fromUtf8(line.mid(5).trimmed()) == self;
            else if (line.startsWith("State:"))
                zombie = line.contains("zombie");
        }
        if (!child)
            continue;
        if (zombie) {
            // Ended already; reaped here, as its new parent.
            waitpid(pid_t(pid), nullptr, WNOHANG);
            continue;
        }
        found.append(QStringLiteral("%1 (%2)").arg(name).arg(pid));
        kill(pid_t(pid), SIGKILL); // not to disturb the next case
        waitpid(pid_t(pid), nullptr, 0);
    }
    return found;
}

QStringList lines(const QByteArray &text) {
    QStringList result = QString::fromUtf8(text).split(QLatin1Char('\n'));
    if (!result.isEmpty() && result.constLast().isEmpty())
        result.removeLast();
    return result;
}

} // namespace

class TestDesktopFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void startIsNeverHeldUp_data();
    void startIsNeverHeldUp();

    void standInFacesCutNoText_data();
    void standInFacesCutNoText();

private:
    QString path(const QString &name) const { return m_work.filePath(name); }
    QString expand(QString text) const;

    QTemporaryDir m_work;
    std::unique_ptr<Bus> m_sessionBus;
    std::unique_ptr<Bus> m_accessibilityBus;
    SilentServer m_silent;
    SilentServer m_silentAbstract;
    XDisplay m_display;
    QByteArray m_abstractName;
    std::set<qint64> m_known;
    QString m_program;
};

QString TestDesktopFaults::expand(QString text) const {
    text.replace(QLatin1String("{work}"), m_work.path());
    text.replace(QLatin1String("{abstract}"), QString::fromLatin1(m_abstractName));
    return text;
}

void TestDesktopFaults::initTestCase() {
    m_program = QStringLiteral(HELMIRA_PROGRAM);
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "no X display: run it through with_xvfb.sh");
    QVERIFY2(m_display.open(), "cannot open the X display");
    QVERIFY(m_work.isValid());
    // Whatever the program leaves running when it ends becomes a child of this process.
    QCOMPARE(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);

    // A runtime directory with the session bus at its default place, $XDG_RUNTIME_DIR/bus, one
    // without, and a home.
    for (const char *directory : {"runtime", "runtime-without-bus", "home", "bin", "fonts"})
        QVERIFY(QDir(m_work.path()).mkpath(QLatin1String(directory)));
    for (const char *directory : {"runtime", "runtime-without-bus"})
        QCOMPARE(chmod(QFile::encodeName(path(QLatin1String(directory))).constData(), 0700), 0);
    m_sessionBus = std::make_unique<Bus>();
    QVERIFY2(
        m_sessionBus->start(QStringLiteral("unix:path=") + path(QStringLiteral("runtime/bus"))),
        "dbus-daemon did not start (Debian package dbus-daemon)");
    m_accessibilityBus = std::make_unique<Bus>();
    QVERIFY(m_accessibilityBus->start(QStringLiteral("unix:path=") +
                                      path(QStringLiteral("accessibility-bus"))));
    m_known = {m_sessionBus->pid(), m_accessibilityBus->pid()};
    QVERIFY(m_silent.listen(QFile::encodeName(path(QStringLiteral("silent-bus")))));
    m_abstractName = "/tmp/helmira-silent-bus-" + QByteArray::number(getpid());
    QVERIFY(m_silentAbstract.listen('@' + m_abstractName));

    // A dbus-launch that the D-Bus library would find on the PATH when it autolaunches a bus
    // and /usr/bin has none (Debian's dbus-x11): it notes that it was started. With dbus-x11
    // installed the real one starts, and its daemon is left behind, where the test sees it.
    QFile launcher(path(QStringLiteral("bin/dbus-launch")));
    QVERIFY(launcher.open(QIODevice::WriteOnly));
    launcher.write("#!/bin/sh\necho \"$@\" >>\"" + QFile::encodeName(path("autolaunched")) +
                   "\"\nexit 1\n");
    launcher.close();
    QVERIFY(launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // Font configurations: none at all, as a configuration with no font directory gives; and
    // only the faces of Debian's fonts-dejavu-core, the fonts a minimal system has.
    QFile none(path(QStringLiteral("no-fonts.conf")));
    QVERIFY(none.open(QIODevice::WriteOnly));
    none.write(expand(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                     "  <cachedir>{work}/font-cache</cachedir>\n</fontconfig>\n"))
                   .toUtf8());
    none.close();
    for (const char *face :
         {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
          "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"}) {
        const QString installed =
            QStringLiteral("/usr/share/fonts/truetype/dejavu/") + QLatin1String(face);
        QVERIFY2(QFile::exists(installed),
                 qPrintable(installed + QStringLiteral(" is missing (Debian package "
                                                       "fonts-dejavu-core)")));
        QVERIFY(QFile::link(installed, path(QStringLiteral("fonts/")) + QLatin1String(face)));
    }
    QFile dejavu(path(QStringLiteral("dejavu.conf")));
    QVERIFY(dejavu.open(QIODevice::WriteOnly));
    dejavu.write(
        expand(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>{work}/fonts</dir>\n"
                              "  <cachedir>{work}/font-cache</cachedir>\n"
                              "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                              "</fontconfig>\n"))
            .toUtf8());
    dejavu.close();
}

void TestDesktopFaults::cleanupTestCase() {
    m_display.setAccessibilityBusProperty({});
    m_sessionBus.reset();
    m_accessibilityBus.reset();
}

// Each row: what differs from a working desktop ("NAME=value" sets, "NAME" alone unsets; {work}
// is the test's directory, where runtime/bus is a working session bus), the root window's
// AT_SPI_BUS property, the one line due on standard error (a pattern; empty for none), whether
// the main window opens, the exit status, and whether the program must be seen on the
// accessibility bus.
void TestDesktopFaults::startIsNeverHeldUp_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("rootProperty");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("window");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("onAccessibilityBus");
    const QString bus = QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path={work}/runtime/bus");
    const QString silent = QStringLiteral("unix:path={work}/silent-bus");
    const QString noBus = QStringLiteral(
        "^helmira-geometric-calculator: there is no session bus \\(DBUS_SESSION_BUS_ADDRESS is "
        "not set, and there is no \\$XDG_RUNTIME_DIR/bus\\); the screen-reader bridge and desktop "
        "settings are off for this run$");
    const QString sessionSilent = QStringLiteral(
        "^helmira-geometric-calculator: the session bus did not answer \\(%1: no answer within "
        "200 ms\\); the screen-reader bridge and desktop settings are off for this run$");
    const QString accessibilitySilent = QStringLiteral(
        "^helmira-geometric-calculator: the accessibility bus did not answer \\(%1: no answer "
        "within 200 ms\\); the screen-reader bridge is off for this run$");
    const QString accessibilityBus = QStringLiteral("unix:path={work}/accessibility-bus");

    QTest::newRow("working session bus")
        << QStringList{bus} << QString() << QString() << true << 0 << false;
    QTest::newRow("working session bus at $XDG_RUNTIME_DIR/bus, variable unset")
        << QStringList{QStringLiteral("DBUS_SESSION_BUS_ADDRESS")} << QString() << QString() << true
        << 0 << false;
    QTest::newRow("working session bus after a silent and a dead address")
        << QStringList{QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + silent +
                       QStringLiteral(";unix:path={work}/no-such-socket;unix:tmpdir=/tmp;") +
                       bus.section(QLatin1Char('='), 1)}
        << QString() << QString() << true << 0 << false;
    QTest::newRow("session bus that accepts and never answers")
        << QStringList{QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + silent} << QString()
        << sessionSilent.arg(QRegularExpression::escape(expand(silent))) << true << 0 << false;
    QTest::newRow("abstract session bus that accepts and never answers")
        << QStringList{QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:abstract={abstract},guid="
                                      "0123456789abcdef0123456789abcdef")}
        << QString()
        << sessionSilent.arg(QRegularExpression::escape(
               expand(QStringLiteral("unix:abstract={abstract},guid="
                                     "0123456789abcdef0123456789abcdef"))))
        << true << 0 << false;
    QTest::newRow("no session bus")
        << QStringList{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("XDG_RUNTIME_DIR={work}/runtime-without-bus")}
        << QString() << noBus << true << 0 << false;
    QTest::newRow("dead session bus address")
        << QStringList{QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path={work}/no-such-socket")}
        << QString()
        << QStringLiteral("^helmira-geometric-calculator: the session bus did not answer "
                          "\\(unix:path=.*/no-such-socket: No such file or directory\\); the "
                          "screen-reader bridge and desktop settings are off for this run$")
        << true << 0 << false;
    QTest::newRow("no HOME, working session bus")
        << QStringList{QStringLiteral("HOME"), bus} << QString() << QString() << true << 0 << false;
    QTest::newRow("no HOME, no session bus")
        << QStringList{QStringLiteral("HOME"), QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("XDG_RUNTIME_DIR={work}/runtime-without-bus")}
        << QString() << noBus << true << 0 << false;
    QTest::newRow("accessibility bus that never answers, in AT_SPI_BUS_ADDRESS")
        << QStringList{bus, QStringLiteral("AT_SPI_BUS_ADDRESS=") + silent} << QString()
        << accessibilitySilent.arg(QRegularExpression::escape(expand(silent))) << true << 0
        << false;
    QTest::newRow("accessibility bus that never answers, in the root window's AT_SPI_BUS")
        << QStringList{bus} << silent
        << accessibilitySilent.arg(QRegularExpression::escape(expand(silent))) << true << 0
        << false;
    QTest::newRow("working accessibility bus in the root window's AT_SPI_BUS")
        << QStringList{bus} << accessibilityBus << QString() << true << 0 << true;
    QTest::newRow("silent session bus, working accessibility bus in AT_SPI_BUS_ADDRESS")
        << QStringList{QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + silent,
                       QStringLiteral("AT_SPI_BUS_ADDRESS=") + accessibilityBus}
        << QString()
        << QStringLiteral("^helmira-geometric-calculator: the session bus did not answer \\(.*: "
                          "no answer within 200 ms\\); desktop settings are off for this run "
                          "\\(the screen-reader bridge uses AT_SPI_BUS_ADDRESS\\)$")
        << true << 0 << true;
    QTest::newRow("no font at all")
        << QStringList{bus, QStringLiteral("FONTCONFIG_FILE={work}/no-fonts.conf")} << QString()
        << QStringLiteral("^helmira-geometric-calculator: no usable font: fontconfig lists no "
                          "font, and every text would be empty boxes; install the Debian "
                          "packages fonts-liberation fonts-dancingscript$")
        << false << 2 << false;
    QTest::newRow("only DejaVu's faces")
        << QStringList{bus, QStringLiteral("FONTCONFIG_FILE={work}/dejavu.conf")} << QString()
        << QStringLiteral("^helmira-geometric-calculator: the fonts Liberation Serif and Dancing "
                          "Script are not installed \\(Debian packages fonts-liberation "
                          "fonts-dancingscript\\); DejaVu Serif and DejaVu Sans stand in for "
                          "them$")
        << true << 0 << false;
}

void TestDesktopFaults::startIsNeverHeldUp() {
    QFETCH(QStringList, environment);
    QFETCH(QString, rootProperty);
    QFETCH(QString, line);
    QFETCH(bool, window);
    QFETCH(int, status);
    QFETCH(bool, onAccessibilityBus);

    // A working desktop's environment, less everything that would reach the machine's own
    // desktop, buses or fonts.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DBUS_SESSION_BUS_ADDRESS",
                             "DBUS_STARTER_ADDRESS",
                             "DBUS_STARTER_BUS_TYPE",
                             "AT_SPI_BUS_ADDRESS",
                             "XDG_CURRENT_DESKTOP",
                             "XDG_SESSION_TYPE",
                             "DESKTOP_SESSION",
                             "WAYLAND_DISPLAY",
                             "WAYLAND_SOCKET",
                             "QT_QPA_PLATFORM",
                             "QT_QPA_PLATFORMTHEME",
                             "QT_IM_MODULE",
                             "QT_STYLE_OVERRIDE",
                             "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
                             "FONTCONFIG_FILE",
                             "FONTCONFIG_PATH",
                             "XDG_CONFIG_HOME",
                             "XDG_DATA_HOME",
                             "XDG_CACHE_HOME",
                             "SESSION_MANAGER",
                             "GTK_MODULES"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    env.insert(QStringLiteral("PATH"),
               path(QStringLiteral("bin")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const QString &change : environment) {
        const qsizetype equals = change.indexOf(QLatin1Char('='));
        if (equals < 0)
            env.remove(change);
        else
            env.insert(change.left(equals), expand(change.mid(equals + 1)));
    }
    m_display.setAccessibilityBusProperty(expand(rootProperty).toUtf8());
    QFile::remove(path(QStringLiteral("autolaunched")));
    m_display.mappedMainWindow(); // forgets earlier events

    QProcess program;
    program.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    program.start(m_program, {});
    QVERIFY(program.waitForStarted(5000));
    xcb_window_t mapped = XCB_NONE;
    qint64 mappedAfter = -1;
    while (mapped == XCB_NONE && program.state() != QProcess::NotRunning &&
           clock.elapsed() < patienceMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        mapped = m_display.mappedMainWindow();
        if (mapped != XCB_NONE)
            mappedAfter = clock.elapsed();
        else
            usleep(1000);
    }
    bool seenOnAccessibilityBus = false;
    if (mapped != XCB_NONE && onAccessibilityBus)
        seenOnAccessibilityBus = m_accessibilityBus->connected(program.processId());
    if (mapped != XCB_NONE)
        m_display.close(mapped);
    if (program.state() != QProcess::NotRunning && !program.waitForFinished(patienceMs)) {
        program.kill();
        program.waitForFinished(5000);
        QFAIL(qPrintable(mapped == XCB_NONE
                             ? QStringLiteral("no main window within %1 ms, and the program "
                                              "had not ended; it printed: %2")
                                   .arg(patienceMs)
                                   .arg(QString::fromUtf8(program.readAllStandardError()))
                             : QStringLiteral("the program did not end when its window was "
                                              "closed")));
    }
    const qint64 ended = clock.elapsed();
    // The accessibility bus of the rows that give one is a bare message bus, without the
    // screen-reader registry a desktop runs on it; Qt 6.8 and later say so, in their own words.
    QStringList printed = lines(program.readAllStandardError());
    printed.removeIf([](const QString &text) {
        return text.startsWith(
            QLatin1String("qt.accessibility.atspi: Error in contacting registry"));
    });
    // Anything it started and left running is this process's child now.
    const QStringList leftBehind = childProcesses(m_known);
    const bool autolaunched = QFile::exists(path(QStringLiteral("autolaunched")));
    qInfo("%s: main window %s; ended after %lld ms with status %d; stderr: %s",
          QTest::currentDataTag(),
          mapped == XCB_NONE ? "never mapped"
                             : qPrintable(QStringLiteral("mapped after %1 ms").arg(mappedAfter)),
          ended, program.exitCode(), qPrintable(printed.join(QLatin1String(" | "))));

    if (window) {
        QVERIFY2(mapped != XCB_NONE, "the main window did not open");
        QVERIFY2(mappedAfter <= windowDeadlineMs,
                 qPrintable(QStringLiteral("the main window opened after %1 ms, more than %2 ms")
                                .arg(mappedAfter)
                                .arg(windowDeadlineMs)));
    } else {
        QVERIFY2(mapped == XCB_NONE, "a window opened");
    }
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    QVERIFY2(!autolaunched, "the D-Bus library autolaunched a bus (dbus-launch was started)");
    QVERIFY2(leftBehind.isEmpty(),
             qPrintable(QStringLiteral("left running: ") + leftBehind.join(QLatin1String(", "))));
    if (line.isEmpty()) {
        QVERIFY2(printed.isEmpty(), qPrintable(QStringLiteral("printed: ") + printed.join('\n')));
    } else {
        QVERIFY2(printed.size() == 1,
                 qPrintable(QStringLiteral("%1 lines on standard error, not one:\n%2")
                                .arg(printed.size())
                                .arg(printed.join('\n'))));
        QVERIFY2(QRegularExpression(expand(line)).match(printed.constFirst()).hasMatch(),
                 qPrintable(printed.constFirst()));
    }
    if (onAccessibilityBus)
        QVERIFY2(seenOnAccessibilityBus, "the program is not connected to the accessibility bus");
}

// In a process of its own for each font configuration, as fontconfig reads one per process:
// every window built, and every text of a caption, button, option or selector's item measured
// against the room its control gives it.
void TestDesktopFaults::standInFacesCutNoText_data() {
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<QString>("faces"); // a pattern
    QTest::newRow("the program's own faces")
        << QString()
        << QStringLiteral("^control: Liberation Serif Bold at stretch 100; signature: Dancing "
                          "Script Regular at stretch 100$");
    QTest::newRow("only DejaVu's faces")
        << QStringLiteral("{work}/dejavu.conf")
        << QStringLiteral("^control: DejaVu Serif Bold at stretch [5-9][0-9]; signature: DejaVu "
                          "Sans Book at stretch [5-9][0-9]$");
}

void TestDesktopFaults::standInFacesCutNoText() {
    QFETCH(QString, configuration);
    QFETCH(QString, faces);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (configuration.isEmpty())
        env.remove(QStringLiteral("FONTCONFIG_FILE"));
    else
        env.insert(QStringLiteral("FONTCONFIG_FILE"), expand(configuration));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--fit")});
    QVERIFY(child.waitForFinished(30000));
    // The offscreen platform's own notes ("does not support raise()") only matter on failure.
    const QByteArray printed = child.readAllStandardError();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             printed.constData());
    const QStringList report = lines(child.readAllStandardOutput());
    qInfo("%s", qPrintable(report.join(QLatin1Char('\n'))));
    QVERIFY(!report.isEmpty());
    const QStringList cut = report.filter(QRegularExpression(QStringLiteral("^cut: ")));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    QVERIFY2(QRegularExpression(faces).match(report.constFirst()).hasMatch(),
             qPrintable(report.constFirst()));
}

namespace {

QString described(const runtime::FormDesc &form, const runtime::ControlDesc &desc,
                  const QString &text) {
    return QStringLiteral("%1/%2 \"%3\"")
        .arg(QString::fromUtf8(form.name.data(), qsizetype(form.name.size())),
             QString::fromUtf8(desc.name.data(), qsizetype(desc.name.size())), text);
}

QString faceOf(const QFont &font) {
    const QFontInfo info(font);
    return QStringLiteral("%1 %2 at stretch %3")
        .arg(info.family(), info.styleName())
        .arg(font.stretch() == QFont::AnyStretch ? 100 : font.stretch());
}

// The child side of standInFacesCutNoText: prints the faces, then one "cut:" line for each text
// that needs more room than its control gives it, then how many texts it measured.
int runFitCheck() {
    app::WindowSet windows;
    windows.start();
    windows.switchTo(*forms::calculators.front()); // builds every window of the list
    QString control;
    QString signature;
    QStringList cuts;
    int measured = 0;
    for (const runtime::FormDesc *form : forms::windows) {
        QWidget *window = testing::windowOf(*form);
        if (!window)
            return 3;
        for (const runtime::ControlDesc &desc : form->controls) {
            QWidget *widget = window->findChild<QWidget *>(
                QString::fromUtf8(desc.name.data(), qsizetype(desc.name.size())),
                Qt::FindDirectChildrenOnly);
            if (!widget)
                return 4;
            QString &face = desc.font == runtime::FontRole::Signature ? signature : control;
            if (face.isEmpty())
                face = faceOf(widget->font());
            const QFontMetrics metrics(widget->font());
            if (auto *label = qobject_cast<QLabel *>(widget)) {
                if (label->text().isEmpty())
                    continue;
                const int margin = label->margin();
                const QRect area = label->contentsRect().adjusted(margin, margin, -margin, -margin);
                const int flags =
                    int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
                const QRect needed = metrics.boundingRect(area, flags, label->text());
                ++measured;
                if (needed.width() > area.width() || needed.height() > area.height())
                    cuts.append(QStringLiteral("cut: %1 needs %2 x %3 pixels in %4 x %5")
                                    .arg(described(*form, desc, label->text()))
                                    .arg(needed.width())
                                    .arg(needed.height())
                                    .arg(area.width())
                                    .arg(area.height()));
            } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
                if (radio)
                    option.iconSize = button->iconSize();
                const QRect area = button->style()->subElementRect(
                    radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option,
                    button);
                const int needed = metrics.size(Qt::TextShowMnemonic, button->text()).width();
                ++measured;
                if (needed > area.width())
                    cuts.append(QStringLiteral("cut: %1 needs %2 pixels in %3")
                                    .arg(described(*form, desc, button->text()))
                                    .arg(needed)
                                    .arg(area.width()));
            } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
                QStyleOptionComboBox option;
                option.initFrom(combo);
                option.editable = combo->isEditable();
                const QRect area = combo->style()->subControlRect(
                    QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
                for (int i = 0; i < combo->count(); ++i) {
                    const int needed = metrics.horizontalAdvance(combo->itemText(i));
                    ++measured;
                    if (needed > area.width())
                        cuts.append(QStringLiteral("cut: %1 needs %2 pixels in %3")
                                        .arg(described(*form, desc, combo->itemText(i)))
                                        .arg(needed)
                                        .arg(area.width()));
                }
            }
        }
    }
    std::printf("control: %s; signature: %s\n", qPrintable(control), qPrintable(signature));
    for (const QString &cut : cuts)
        std::printf("%s\n", qPrintable(cut));
    std::printf("texts measured: %d, cut: %d\n", measured, int(cuts.size()));
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    return testing::mainWithChild<TestDesktopFaults>(
        argc, argv, "--fit", 0, [](const QStringList &) { return runFitCheck(); });
}

#include "test_desktop_faults.moc"
