/*
 * Checks that the window shows numbers with a decimal point even when the process starts under a
 * comma-decimal locale. main sets LC_ALL before the QApplication is built, so Qt's system locale
 * reports a comma, then calls useCNumericLocale before running the one test slot. The slot opens
 * the sample, collects the first row of both tables, two line edits and a spin box of a filter
 * dialog, and fails on any comma among them.
 */
#include <clocale>
#include <cstdlib>

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "ScriptedQtUserInterface.h"
#include "velarun/ui/app/Application.h"
#include "velarun/ui/app/MainWindow.h"
#include "velarun/ui/dialogs/FilterDialog.h"
#include "velarun/ui/document/Document.h"
#include "velarun/ui/view/FormView.h"

using namespace velarun;
using namespace velarun::ui;

// Runs under a comma-decimal locale (set before the application starts, as a person's desktop
// would): every number the window shows still has a point.
class LocaleTest : public QObject {
    Q_OBJECT

private slots:
    void numbersUseAPoint() {
        // Without the German locale the system locale already uses a point, and the comma check
        // would prove nothing, so the test is skipped instead of passing.
        if (QLocale::system().decimalPoint() != ',') QSKIP("de_DE.UTF-8 is not installed (scripts/setup makes it)");
        AppSettings app;
        testing::ScriptedQtUserInterface ui;
        MainWindow window(app, ui);
        window.show();
        QVERIFY(window.openFiles({std::string(VELARUN_SAMPLES) + "/session.nmea"}));
        FormView* view = window.activeView();
        QStringList shown;
        for (const char* name : {"PointList", "BestSpeedList"}) {
            auto* table = view->findChild<QTableView*>(name);
            for (int c = 0; c < table->model()->columnCount(); ++c) shown << table->model()->index(0, c).data().toString();
        }
        for (const char* name : {"Avg 2:", "totals"}) shown << view->findChild<QLineEdit*>(name)->text();
        FilterDialog dialog(FilterValues::from(app, view->document().session()), view->document().session());
        shown << dialog.findChild<QSpinBox*>("maxAccel")->text();
        for (const QString& text : shown) QVERIFY2(!text.contains(','), qPrintable(text));
        // Guards against an empty pass: if every collected text were empty, the comma check alone
        // would succeed.
        QVERIFY(shown.join(' ').contains('.'));
    }
};

int main(int argc, char** argv) {
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    QApplication application(argc, argv);
    useCNumericLocale();
    LocaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LocaleTest.moc"
