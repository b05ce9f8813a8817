/*
 * Tests answerInformationalOption, which either prints help or version text and returns an exit
 * code, or returns nothing so the window takes the arguments as file names. Each data row pairs an
 * argument list with the expected code (-1 for none) and the expected start of the printed text.
 * The test builds a C-style argv with the program name first.
 */
#include <QTest>

#include <sstream>

#include "velarun/analysis/report/ProgramVersion.h"
#include "velarun/ui/app/CommandLine.h"

using namespace velarun;
using namespace velarun::ui;

// The options velarun answers before it opens a window, and the arguments it leaves to the
// window as file names.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void answersOrLeavesToTheWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        // -1 stands for an empty optional, mapped by value_or below.
        QTest::addColumn<int>("answered");  // -1: left to the window
        QTest::addColumn<QString>("printedStart");
        const QString help = "Usage: velarun ";
        const QString version = QString::fromStdString(programVersionText("velarun"));
        QTest::newRow("help") << QStringList{"--help"} << 0 << help;
        QTest::newRow("short help") << QStringList{"-h"} << 0 << help;
        QTest::newRow("version") << QStringList{"--version"} << 0 << version;
        // An option after a file name is still answered, so the search covers every argument, not
        // only the first.
        QTest::newRow("help after a file") << QStringList{"a.sbp", "--help"} << 0 << help;
        QTest::newRow("files") << QStringList{"a.sbp", "b.gpx"} << -1 << QString();
        QTest::newRow("none") << QStringList{} << -1 << QString();
        // After "--" a file may be called like an option (a desktop entry passes files so).
        QTest::newRow("file named --help") << QStringList{"--", "--help"} << -1 << QString();
        // An option velarun does not know is passed on without output rather than rejected.
        QTest::newRow("Qt's own option") << QStringList{"-platform", "offscreen"} << -1 << QString();
    }

    void answersOrLeavesToTheWindow() {
        QFETCH(QStringList, arguments);
        QFETCH(int, answered);
        QFETCH(QString, printedStart);
        // storage owns the strings, and argv holds pointers into them, so storage must not grow
        // after argv is filled.
        std::vector<std::string> storage{"velarun"};
        for (const QString& argument : arguments) storage.push_back(argument.toStdString());
        std::vector<const char*> argv;
        for (const std::string& argument : storage) argv.push_back(argument.c_str());
        std::ostringstream out;
        const std::optional<int> code = answerInformationalOption(static_cast<int>(argv.size()), argv.data(), out);
        // An empty optional compares as -1, the "left to the window" value.
        QCOMPARE(code.value_or(-1), answered);
        // When no text is expected, nothing may be printed; otherwise only the prefix is checked,
        // and the full output is shown on failure.
        if (printedStart.isEmpty()) QCOMPARE(QString::fromStdString(out.str()), QString());
        else QVERIFY2(QString::fromStdString(out.str()).startsWith(printedStart), out.str().c_str());
    }
};

// No application object is created, since parsing needs none.
QTEST_APPLESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
