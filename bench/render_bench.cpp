// Rendering runs on every keystroke for ten models: compare it with bare
// QPainter text drawing (target: the editor's ten models at most as long as
// ten bare drawText calls, in the same run), and time the LED encoding of the
// widest bitmap.
#include "render/LedData.h"
#include "render/RenderModels.h"
#include "render/TextBitmapFiles.h"
#include "render/TextItemBitmap.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace cross;

namespace {

QTemporaryDir& tempDir() {
    static QTemporaryDir dir;
    return dir;
}

// A text just under 1080 pixels at the widest model (HD3), so every model
// draws it whole.
const QString& wideText() {
    static const QString text = [] {
        const QFontMetrics fm(renderFont(drawingSizeOf(*geometryOf(u"HD3"), 9), {}));
        const QString words =
            QStringLiteral("Pharmacie de garde ouverte jour et nuit, Fermé le dimanche ");
        QString t;
        for (int i = 0; fm.horizontalAdvance(t + words.at(i % words.size())) < 1080; ++i)
            t += words.at(i % words.size());
        return t;
    }();
    return text;
}

// The wide text and the same without its last character: alternating them,
// as typing and deleting a character does, makes every iteration a fresh edit.
const QString& editedText(int edit) {
    static const QString texts[2] = {wideText(), wideText().chopped(1)};
    return texts[edit % 2];
}

// The ten models, each model's file written at once (DrawTextItemBitmap, as the
// command line renders).
void BM_RenderTenModelsWithFiles(benchmark::State& state) {
    PreviewItem item;
    item.dirstr = tempDir().filePath(QStringLiteral("Texte_1_1.bmp"));
    const QStringList models = renderModelNames();
    int edit = 0;
    for (auto _ : state) {
        const QString& text = editedText(edit++);
        for (const QString& m : models) {
            TextStyle style;
            const TextBitmapResult r = DrawTextItemBitmap(item, text, style, m, 1080);
            if (r.outcome != TextBitmapOutcome::Written)
                state.SkipWithError("a model was not written");
        }
    }
    state.counters["chars"] = double(wideText().size());
}
BENCHMARK(BM_RenderTenModelsWithFiles)->Unit(benchmark::kMillisecond);

// What the editor does for a text of any length: all ten models, cuts
// included. The sign shows at most 1080 pixels, so the cost must follow that
// limit, not the length of the text (target: under 50 ms).
void BM_RenderTextOfLength(benchmark::State& state) {
    const QString words = QStringLiteral("Pharmacie de garde ouverte jour et nuit ");
    const QString text =
        words.repeated(int(state.range(0) / words.size()) + 1).left(state.range(0));
    PreviewItem item;
    item.dirstr = tempDir().filePath(QStringLiteral("Long_1_1.bmp"));
    int edit = 0;
    for (auto _ : state) {
        // A fresh edit each time (the renderer keeps the last text's pictures).
        const TextRenderRun run = renderTextItem(item, text.left(text.size() - (edit++ % 2)), {},
                                                 1080, BitmapWriting::WhenNeeded);
        if (!run.error.isEmpty() || run.files.size() != 10)
            state.SkipWithError("not every model was drawn");
        state.counters["kept"] = double(run.text.size());
    }
    state.counters["chars"] = double(text.size());
}
BENCHMARK(BM_RenderTextOfLength)->Arg(200)->Arg(8000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor: one bare drawText per model into a ready image, with a ready
// font.
class BareDrawText {
  public:
    BareDrawText() {
        for (const ModelGeometry& g : kModelGeometry) {
            m_images << QImage(1104, g.height, QImage::Format_RGB32);
            m_fonts << renderFont(drawingSizeOf(g, 9), {});
        }
    }
    void drawTen(const QString& text) {
        for (int i = 0; i < m_images.size(); ++i) {
            QPainter p(&m_images[i]);
            p.setFont(m_fonts[i]);
            p.setPen(Qt::red);
            p.drawText(0, 14, text);
        }
    }

  private:
    QList<QImage> m_images;
    QList<QFont> m_fonts;
};

void BM_TenBareDrawTextCalls(benchmark::State& state) {
    BareDrawText bare;
    for (auto _ : state) {
        bare.drawTen(wideText());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TenBareDrawTextCalls)->Unit(benchmark::kMillisecond);

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The target as one figure, robust on a busy machine: each iteration draws
// the ten bare drawText calls, then the editor's ten models of the same wide
// text, then writes the ten files as a commit does; the counters give the
// CPU time of the editor's drawing, and of writing the files, over that of
// the bare calls.
void BM_RenderOverBareDrawText(benchmark::State& state) {
    BareDrawText floor;
    PreviewItem edited;
    edited.dirstr = tempDir().filePath(QStringLiteral("Ratio_1_1.bmp"));
    double bare = 0, editor = 0, files = 0;
    int edit = 0;
    for (auto _ : state) {
        const QString& text = editedText(edit++);
        const double t0 = threadCpuMs();
        floor.drawTen(text);
        const double t1 = threadCpuMs();
        renderTextItem(edited, text, {}, 1080, BitmapWriting::WhenNeeded);
        const double t2 = threadCpuMs();
        writeHeldTextBitmaps();
        const double t3 = threadCpuMs();
        bare += t1 - t0;
        editor += t2 - t1;
        files += t3 - t2;
    }
    state.counters["editor_over_bare"] = editor / bare;
    state.counters["files_over_bare"] = files / bare;
    state.counters["bare_cpu_ms"] = bare / double(edit);
    state.counters["editor_cpu_ms"] = editor / double(edit);
}
BENCHMARK(BM_RenderOverBareDrawText)->Unit(benchmark::kMillisecond)->MinTime(2.0);

QString wideBitmap() {
    const QString path = tempDir().filePath(QStringLiteral("wide.bmp"));
    QImage img(1104, 16, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 0));
    for (int x = 0; x < 1104; x += 3)
        img.setPixel(x, x % 16, qRgb(255, 0, 0));
    img.convertToFormat(QImage::Format_Indexed8, {qRgb(0, 0, 0), qRgb(255, 0, 0)})
        .save(path, "BMP");
    return path;
}

void BM_Encode23ScreensFromFile(benchmark::State& state) {
    const QString path = wideBitmap();
    for (auto _ : state) {
        QString error;
        auto data = BitmapToLedData(path, &error);
        if (!data || data->size() != 2209)
            state.SkipWithError("bad encoding");
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_Encode23ScreensFromFile)->Unit(benchmark::kMicrosecond);

void BM_Encode23ScreensInMemory(benchmark::State& state) {
    const QImage img(wideBitmap());
    for (auto _ : state) {
        QByteArray data = ledDataOf(img);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_Encode23ScreensInMemory)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    checkRenderFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
