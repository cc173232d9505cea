// Long previews stream their frames; animation items play their files;
// GIFs are written frame by frame.
#include "render/PreviewCapture.h"
#include "render/GifWriter.h"
#include "support/TempDataFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace cross;
using crosstest::runCrossctl;
using crosstest::TempDataFolder;

namespace {

QImage solid(QRgb colour) {
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

PreviewItem staticText() {
    PreviewItem item;
    item.nameint = FreeTextType;
    item.inmodeint = 1;
    return item;
}

QImage band(const PreviewItem&) {
    QImage img(48, 16, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    return img;
}

} // namespace

TEST(GifStream, FramesWithNewColoursKeepThemAndTheFileFollowsTheUmask) {
    TempDataFolder dir;
    const QString path = dir.path("s.gif");
    GifStreamWriter w(path);
    // The second and third frames bring colours the first frame's palette lacks.
    for (const QRgb c : {qRgb(0, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 255)})
        ASSERT_TRUE(w.add(solid(c), 50)) << w.error().toStdString();
    ASSERT_TRUE(w.finish()) << w.error().toStdString();
    QImageReader reader(path);
    QList<QRgb> seen;
    QImage frame;
    while (reader.read(&frame))
        seen << (frame.pixel(3, 3) | 0xFF000000u);
    EXPECT_EQ(seen, QList<QRgb>({qRgb(0, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 255)}));

    QFile plain(dir.path("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(QFile::permissions(path), QFile::permissions(dir.path("plain")));

    GifStreamWriter unwritable(dir.path("no/such/folder.gif"));
    EXPECT_FALSE(unwritable.add(solid(0), 10));
    EXPECT_TRUE(unwritable.error().contains("folder.gif"));
}

TEST(PreviewRecording, TheSinkSeesEachFrameOnceAndTheEndSaysWhy) {
    CaptureOptions o;
    o.maxFrames = 1000;
    PreviewItem scroll;
    scroll.nameint = FreeTextType;
    scroll.inmodeint = 3;
    scroll.inspeed = 1;

    // Streaming gives the same frames as the collected list, and stops on request.
    const QList<CapturedFrame> all = capturePreview({scroll}, 0, o, band);
    int seen = 0;
    const CaptureSummary stopped =
        capturePreview({scroll}, 0, o, band, {}, [&](const CapturedFrame& f) {
            EXPECT_EQ(f.grid, all[seen].grid);
            return ++seen < 10;
        });
    EXPECT_EQ(stopped.end, RecordEnd::Stopped);
    EXPECT_EQ(seen, 10);

    const auto end = [&](const QList<PreviewItem>& items, const CaptureOptions& opt,
                         const AnimationLoader& anim = {}) {
        return capturePreview(items, 0, opt, band, anim, [](const CapturedFrame&) { return true; });
    };
    // A static text without play-all: one frame, then nothing changes.
    const CaptureSummary still = end({staticText()}, o);
    EXPECT_EQ(still.end, RecordEnd::Still);
    EXPECT_EQ(still.frames, 1);
    // The step bound ends a preview that asked for more than it made.
    CaptureOptions few = o;
    few.maxTicks = 50;
    EXPECT_EQ(end({scroll}, few).end, RecordEnd::TickLimit);
    // Enough frames: the limit.
    CaptureOptions ten = o;
    ten.maxFrames = 10;
    EXPECT_EQ(end({scroll}, ten).frames, 10);
    EXPECT_EQ(end({scroll}, ten).end, RecordEnd::FrameLimit);
}

TEST(PreviewRecording, AnimationItemsPlayTheirFilesFrames) {
    PreviewItem animation;
    animation.nameint = 3;
    animation.inspeed = 1; // (1 + 1) x 15 = 30 ms a frame
    animation.stoptime = 1;
    const QList<QImage> pictures{solid(qRgb(255, 0, 0)), solid(qRgb(0, 255, 0)),
                                 solid(qRgb(0, 0, 255))};
    int loads = 0;
    const AnimationLoader loader = [&](const PreviewItem& item, int index) {
        EXPECT_EQ(item.nameint, 3);
        EXPECT_EQ(index, 0);
        ++loads;
        return pictures;
    };
    CaptureOptions o;
    o.maxFrames = 7;
    const QList<CapturedFrame> frames = capturePreview({animation}, 0, o, band, loader);
    ASSERT_EQ(frames.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(frames[i].gridVisible);
        EXPECT_EQ(frames[i].picture.pixel(0, 0), pictures[i % 3].pixel(0, 0)) << i;
        EXPECT_EQ(frames[i].atMs, 30 * i);
    }
    EXPECT_EQ(loads, 1);
}

TEST(PreviewRecording, CrossctlPreviewDrawsAnimationFilesAndReplacesEarlierFrames) {
    TempDataFolder dir;
    const QString d = dir.path();
    const auto generated = runCrossctl({"--data-dir", d, "animations", "generate"});
    ASSERT_EQ(generated.exitCode, 0) << generated.err.toStdString();
    // The count is of distinct files, each written once.
    int onDisk = 0;
    for (const char* tree : {"video", "video2G"}) {
        QDirIterator it(dir.path(tree), {"*.gif"}, QDir::Files, QDirIterator::Subdirectories);
        for (; it.hasNext(); it.next())
            ++onDisk;
    }
    EXPECT_TRUE(generated.out.startsWith(QString::number(onDisk) + " files written"))
        << generated.out.toStdString() << " vs " << onDisk;
    // Catalog position 1 is animation 5; position 2 asks for a colour version
    // that was not generated.
    QByteArray settings = dir.read("tiaoping.ini");
    dir.write("tiaoping.ini", settings + "\n[Animination]\ntotal=50\nAnimation5=1\n");
    dir.write("anim.json", R"([{"nameint": 1, "dirstr": "0", "inspeed": 1}, {"nameint": 2}])");
    dir.write("frames/frame_0099.png", "left over from an earlier run");
    dir.write("frames/notes.txt", "not ours");

    auto r = runCrossctl({"--data-dir", d, "preview", "--item-json", dir.path("anim.json"),
                          "--frames", "3", "--out", dir.path("frames")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.path("frames/frame_0099.png")));
    EXPECT_TRUE(QFile::exists(dir.path("frames/notes.txt")));
    const QImage first(dir.path("frames/frame_0001.png"));
    const QImage second(dir.path("frames/frame_0002.png"));
    ASSERT_FALSE(first.isNull());
    EXPECT_NE(first, second); // the file's frames, not one dark cross
    // The sample shows the number 05 in green on the band.
    int green = 0;
    for (int y = 16 * 12; y < 32 * 12; ++y)
        for (int x = 0; x < first.width(); ++x)
            green += first.pixel(x, y) == qRgb(0, 255, 0);
    EXPECT_GT(green, 100);

    // An item whose file is missing says so; a still picture is one frame,
    // and fewer frames than asked are not a success.
    r = runCrossctl({"--data-dir", d, "preview", "--item-json", dir.path("anim.json"), "--item",
                     "2", "--frames", "5", "--out", dir.path("f2")});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("item 2: animation file video2G/02.swf missing"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("1 of 5 frames")) << r.err.toStdString();
    EXPECT_EQ(r.out.count('\n'), 1);
}
