// A keystroke in the item editor of the real main window until the sign
// preview has repainted from the new bitmaps: the key event, the ten model
// bitmaps, the preview's restart and the paint of the LED grid, everything
// the key triggers. Each case alternates a character typed at the start of
// the text with Backspace, so every key changes the first screen of the sign
// (a static entry effect shows it at once) and the grid must repaint.
// Prints the median and the 99th percentile of the wall time and of the
// process's CPU time per keystroke (target: p99 under 16 ms, one frame at
// 60 Hz). Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include "render/ui/SignView.h"
#include "settings/DataFolder.h"
#include "settings/Localization.h"
#include "shell/Desk.h"
#include "shell/ui/DesktopWindows.h"
#include "shell/ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace cross;

namespace {

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Counts the paints of the LED grid.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

struct Samples {
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
    int longest = 0; // characters of the item's text
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

// `words` repeated up to `chars` characters.
QString wordsUpTo(int chars, const QString& words) {
    return words.repeated(int(chars / words.size()) + 1).left(chars);
}

class Bench {
  public:
    explicit Bench(MainWindow* window) : w(window) {
        grid = w->findChild<SignView*>(QStringLiteral("Image11"));
        grid->installEventFilter(&counter);
    }

    // Types `keys` alternately into `editor`: a character at the start of
    // the text, then Backspace after it (`placeCursor` puts the cursor there
    // beforehand, untimed: the editor moves it to the end when it cuts the
    // text). Returns false when the grid did not repaint a new picture.
    bool run(QWidget* editor, int keys, const std::function<void(int)>& placeCursor, Samples& out) {
        for (int k = 0; k < keys; ++k) {
            placeCursor(k % 2);
            const LedGrid before = grid->grid();
            const int paints = counter.paints;
            QElapsedTimer wall;
            const double cpu0 = cpuMs();
            wall.start();
            if (k % 2 == 0)
                QTest::keyClick(editor, Qt::Key_W, Qt::ShiftModifier);
            else
                QTest::keyClick(editor, Qt::Key_Backspace);
            while (counter.paints == paints && wall.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            const double wallMs = double(wall.nsecsElapsed()) / 1e6;
            const double cpu = cpuMs() - cpu0;
            if (counter.paints == paints || grid->grid() == before) {
                std::fprintf(stderr, "keystroke %d: the preview did not repaint a new picture\n",
                             k);
                return false;
            }
            out.wallMs.push_back(wallMs);
            out.cpuMs.push_back(cpu);
            out.longest = std::max(out.longest, int(textLength()));
        }
        return true;
    }

    qsizetype textLength() const {
        const ProgramModel& m = w->desk().model();
        return m.item(m.CurrentItem).datastring.size();
    }

    MainWindow* w;
    SignView* grid = nullptr;
    PaintCounter counter;
};

void report(const char* name, const Samples& s) {
    std::printf("%-34s %4d chars  wall median %6.2f ms  p99 %6.2f ms   CPU median %6.2f ms  p99 "
                "%6.2f ms  (%zu keys)\n",
                name, s.longest, percentile(s.wallMs, 0.5), percentile(s.wallMs, 0.99),
                percentile(s.cpuMs, 0.5), percentile(s.cpuMs, 0.99), s.wallMs.size());
}

template <typename T> T* child(MainWindow* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(1);
    }
    return c;
}

// The current item shows its text at once (entry effect 1, static).
void staticEffect(MainWindow* w) {
    child<QListWidget>(w, "lst2")->setCurrentRow(0);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int keys = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 400;
    QTemporaryDir data;
    DataFolder::init(data.path());
    QDir().mkpath(DataFolder::path(QStringLiteral("Regedit")));
    QFile display(DataFolder::path(QStringLiteral("Regedit/LD010-0006.ini")));
    display.open(QIODevice::WriteOnly);
    display.write("[system]\nusing=1\n");
    display.close();

    DesktopWindows windows;
    windows.createAll(currentLanguage());
    MainWindow* w = windows.tpform;
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return 1;
    QApplication::setActiveWindow(w);

    // A new normal program starts with a free text item.
    QTest::mouseClick(child<QPushButton>(w, "btn11"), Qt::LeftButton);
    auto* memo = child<QPlainTextEdit>(w, "Memo2");
    const QString words = QStringLiteral("Pharmacie de garde ouverte jour et nuit ");
    // 199 characters the sign shows whole (narrow letters and stops): with
    // the typed one, the 200 a program file holds.
    const QString narrow = wordsUpTo(199, QStringLiteral("illi.lil "));
    // Longer than the sign's width: every keystroke cuts the text again.
    const QString full = wordsUpTo(200, words);
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"short text", QStringLiteral("OUVERT")},
        {"200-character text", narrow},
        {"text cut at the sign's width", full},
    };
    const auto memoCursor = [memo](int position) {
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(position);
        memo->setTextCursor(cursor);
    };
    Bench bench(w);
    bool ok = true;
    for (const Case& c : cases) {
        memo->setFocus();
        memo->setPlainText(c.text);
        staticEffect(w);
        QTest::qWait(50);
        Samples s;
        ok = bench.run(memo, keys, memoCursor, s) && ok;
        if (!s.wallMs.empty())
            report(c.name, s);
        if (memo->toPlainText() != w->desk().model().item(w->desk().model().CurrentItem).datastring)
            std::fprintf(stderr, "%s: the editor and the item differ\n", c.name);
    }

    // A two-line item: typing into its first line.
    QTest::mouseClick(child<QPushButton>(w, "btn6"), Qt::LeftButton);
    auto* first = child<QLineEdit>(w, "edt5");
    auto* second = child<QLineEdit>(w, "edt6");
    first->setFocus();
    QTest::keyClicks(first, QStringLiteral("OUVERT"));
    second->setFocus();
    QTest::keyClicks(second, QStringLiteral("24H"));
    staticEffect(w);
    first->setFocus();
    QTest::qWait(50);
    Samples two;
    ok = bench.run(
             first, keys, [first](int position) { first->setCursorPosition(position); }, two) &&
         ok;
    if (!two.wallMs.empty())
        report("two-line text", two);

    delete w;
    return ok ? 0 : 1;
}
