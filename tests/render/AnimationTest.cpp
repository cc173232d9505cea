// Animation catalog, file names, the frame player and its stepping rules.
#include "render/AnimationCatalog.h"
#include "render/AnimationStepping.h"
#include "render/GifPlayer.h"
#include "render/PreviewEngine.h"
#include "render/SampleAnimations.h"
#include "render/ui/GifPlayerView.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace cross;
using crosstest::TempDataFolder;

// Builds catalogs from inline settings text and a French translation table, for three families and
// the start-up catalog.
TEST(AnimationCatalog, ListsByFamilyNamesAndStartupCatalog) {
    // The space in "3, 4" and the empty field in "0,1,,2" are both tolerated: the lists read as
    // {3, 4} and {0, 1, 2}.
    const IniDocument settings = IniDocument::fromText(QStringLiteral(
        "[AnimationList]\nGBList=3, 4\nLDList=7,8\nSpecilList=1,2\nColorList=0,1,,2\n"
        "[Animination]\ntotal=50\nAnimation01=1\nAnimation02=0\nAnimation05=11\nAnimation07=10\n"));
    const IniDocument fr = IniDocument::fromText(QStringLiteral(
        "[Translations]\nfiletypeForm.ComboBox2Items.0=Un\nfiletypeForm.ComboBox2Items.1=Deux\n"
        "filetypeForm.ComboBox2Items.2=Trois\n"));
    // Family 2 lists the SpecilList numbers followed by LDList, giving {1, 2, 7, 8}; family 1 with
    // the flag set lists only GBList, and family 0 lists SpecilList then GBList.
    const AnimationCatalog hd =
        GetAnimationList(settings, 2, false, QStringLiteral("FRANCAIS"), fr);
    EXPECT_EQ(hd.numbers, (QList<int>{1, 2, 7, 8}));
    EXPECT_EQ(hd.colorFlags, (QList<int>{0, 1, 2}));
    EXPECT_EQ(hd.names.mid(0, 3), (QStringList{"Un", "Deux", "Trois"}));
    EXPECT_EQ(GetAnimationList(settings, 1, true, QStringLiteral("FRANCAIS"), fr).numbers,
              (QList<int>{3, 4}));
    // The ENGLISH catalog still takes its names from the translation table passed in, and numbers
    // without an entry fall back to "Animation N".
    const AnimationCatalog gb = GetAnimationList(settings, 0, false, QStringLiteral("ENGLISH"), fr);
    EXPECT_EQ(gb.numbers, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(gb.names.mid(0, 3), (QStringList{"Un", "Deux", "Trois"})); // number - 1
    EXPECT_EQ(gb.names[3], QStringLiteral("Animation 4"));               // not in the file

    // ColorList 0,1,,2 -> flags {0, 1, 2}: animation 2 offers the colour
    // choice (flag at index 1), animation 1 does not.
    EXPECT_FALSE(colourChoiceOffered(hd, 1, 0));
    EXPECT_TRUE(colourChoiceOffered(hd, 2, 0));
    EXPECT_FALSE(colourChoiceOffered(hd, 7, 0));
    const IniDocument english =
        IniDocument::fromText(QStringLiteral("[Language]\nLanguage=ENGLISH\n"));
    // Catalog position 2 is animation 2, written with two digits; position 5 is past the four
    // entries and gives an empty path.
    EXPECT_EQ(AnimationFilePath(false, hd, 2, "0", english), QStringLiteral("video/02.swf"));
    EXPECT_EQ(AnimationFilePath(false, hd, 5, "0", english), QString());

    // Of the four [Animination] entries only 01 and 05 are kept, and their names count positions,
    // not animation numbers.
    const AnimationCatalog start = startupAnimationCatalog(settings);
    EXPECT_EQ(start.numbers, (QList<int>{1, 5}));
    EXPECT_EQ(start.names, (QStringList{"Animation 1", "Animation 2"}));
}

TEST(AnimationCatalog, ColourIndexAndFilePaths) {
    struct C {
        int n, L, index;
    };
    // Worked pairs of animation number and L: 6 with L 0 stays 6, 6 with L 2 becomes 82, and 30
    // with L 2 stays 30.
    for (const C c :
         {C{6, 0, 6}, C{6, 2, 82}, C{11, 3, 86}, C{17, 1, 87}, C{29, 2, 124}, C{30, 2, 30}})
        EXPECT_EQ(ColourIndex(c.n, c.L), c.index) << c.n << " " << c.L;

    // 5 is not in the list: colour "5" moves it to video2G and the still flag adds Ani_Static.
    const QString list = QStringLiteral("14,15,16,17,19,20,21,23,24,25");
    EXPECT_EQ(AnimationFilePath(false, 5, "0", "Chinese", list), QStringLiteral("video/05.swf"));
    EXPECT_EQ(AnimationFilePath(false, 5, "5", "Chinese", list), QStringLiteral("video2G/05.swf"));
    EXPECT_EQ(AnimationFilePath(true, 5, "0", "Chinese", list),
              QStringLiteral("video/Ani_Static/05.swf"));
    // 15 is in the list: ENGLISH and NEDERLANDS use SAnimination folders (the still flag adds S),
    // FRANCAIS uses the plain folder, and Chinese has no file.
    EXPECT_EQ(AnimationFilePath(false, 15, "0", "ENGLISH", list),
              QStringLiteral("video/SAnimination/English/15.swf"));
    EXPECT_EQ(AnimationFilePath(true, 15, "0", "NEDERLANDS", list),
              QStringLiteral("video/SAnimination/Belgium/S/15.swf"));
    EXPECT_EQ(AnimationFilePath(false, 15, "0", "FRANCAIS", list), QStringLiteral("video/15.swf"));
    EXPECT_EQ(AnimationFilePath(false, 15, "0", "Chinese", list), QString());

    // Height 32 appends the number to the time file and 64 does not; the true flag picks the -z-s
    // file.
    EXPECT_EQ(timeAnimationFile(32, false, 7), QStringLiteral("video/time/time-x/time-x-7.swf"));
    EXPECT_EQ(timeAnimationFile(64, false, 7), QStringLiteral("video/time/time-d/time-d.swf"));
    EXPECT_EQ(timeAnimationFile(64, true, 7), QStringLiteral("video/time/time-z-s.swf"));
    EXPECT_EQ(dateAnimationFile(64, true, 3), QStringLiteral("video/date/date-z-s.swf"));
    EXPECT_EQ(dateAnimationFile(48, false, 1), QStringLiteral("video/date/Date-s.swf"));
    // The last argument switches the temperature folder from white/temp to temp2.
    EXPECT_EQ(temperatureAnimationFile(48, false, 4, 1, false),
              QStringLiteral("video/white/temp/temp-z/temp-z with c-4.swf"));
    EXPECT_EQ(temperatureAnimationFile(64, false, 4, 0, true),
              QStringLiteral("video/temp2/temp-d/time-d with c.swf"));
    EXPECT_EQ(temperatureAnimationFile(32, true, 4, 1, true),
              QStringLiteral("video/temp2/Temp-x-c-s.swf"));
    // Arm 2 is the _w file; the true flag picks CROSS2.
    EXPECT_EQ(crossArmFile(2), QStringLiteral("video/CROSS/CROSS_w.SWF"));
    EXPECT_EQ(crossArmFile(0, true), QStringLiteral("video/CROSS/CROSS2.SWF"));
}

// Generated samples are GIFs; asking for the .swf name resolves to the .gif on disk.
TEST(AnimationPlayer, SampleFilesLoadCaseInsensitivelyAndAFailedLoadKeepsThePrevious) {
    TempDataFolder dir;
    const SampleResult r = generateSampleAnimations(dir.path());
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_TRUE(r.files.contains(QStringLiteral("video/05.gif")));
    EXPECT_TRUE(r.files.contains(QStringLiteral("video/CROSS/CROSS_w.gif")));

    // "video/SAnimination/..." style mixed case on disk, lower case asked.
    EXPECT_EQ(resolveMovieFile(dir.path(), QStringLiteral("video/CROSS/CROSS.SWF")),
              dir.path("video/CROSS/CROSS.gif"));
    // A path that climbs out with .. resolves to nothing.
    EXPECT_EQ(resolveMovieFile(dir.path(), QStringLiteral("video/../tiaoping.ini")), QString());

    GifPlayer player;
    ASSERT_TRUE(player.setMovie(QStringLiteral("video/05.swf")));
    EXPECT_EQ(player.TotalFrames(), 12);
    player.Forward();
    player.Forward();
    EXPECT_EQ(player.CurrentFrame(), 2);
    // A failed load keeps the earlier movie and its 12 frames.
    EXPECT_FALSE(player.setMovie(QStringLiteral("video/99.swf")));
    EXPECT_EQ(player.Movie(), QStringLiteral("video/05.swf"));
    EXPECT_EQ(player.TotalFrames(), 12);
    player.Rewind();
    EXPECT_EQ(player.CurrentFrame(), 0);
    // paint at 192 by 192 still gives a picture after the failed load.
    EXPECT_FALSE(player.paint(192, 192).isNull());

    ASSERT_TRUE(player.setMovie(timeAnimationFile(32, false, 13)));
    EXPECT_GT(player.TotalFrames(), 10);
}

// The players of the preview and the picker show a recorded preview LED for
// LED: the picture drawn at its own size, not stretched to a square.
TEST(GifPlayer, ViewShowsTheSignPictureAtItsOwnSize) {
    TempDataFolder dir;
    ASSERT_TRUE(generateSampleAnimations(dir.path()).error.isEmpty());
    GifPlayer player;
    ASSERT_TRUE(player.setMovie(temperatureAnimationFile(48, false, 1, 0, false)));
    const QImage frame = player.Img().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(frame.size(), QSize(kSignImageWidth, kSignImageHeight));
    // A panel with room to spare shows it unstretched, centred on black.
    GifPlayerView view;
    // 20 spare columns and 10 spare rows put the picture at offset (10, 5).
    view.resize(kSignImageWidth + 20, kSignImageHeight + 10);
    view.setPlayer(&player);
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.copy(10, 5, kSignImageWidth, kSignImageHeight), frame);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
}

// A new installation: the shipped settings name the sample animations, so the
// start-up catalog and every family's catalog list animations whose files
// exist, and the colour option is offered exactly where a colour version was
// generated, in every language.
TEST(AnimationCatalog, NewInstallationHasACatalogWithFiles) {
    // The start-up catalog has 29 animations; then each language is written into the in-memory
    // settings used to resolve paths, and family 0 is asked with the flag set.
    TempDataFolder dir;
    ASSERT_TRUE(generateSampleAnimations(dir.path()).error.isEmpty());
    IniDocument settings = IniDocument::load(dir.path("tiaoping.ini"));
    EXPECT_EQ(CurrentAnimationCatalog(std::nullopt, false).numbers.size(), 29);
    int coloured = 0;
    for (const char* language : {"FRANCAIS", "ENGLISH", "NEDERLANDS", "ITALIANO"}) {
        settings.writeString("Language", "Language", QLatin1String(language));
        for (int family = 0; family <= 3; ++family) {
            const AnimationCatalog cat = family == 0 ? CurrentAnimationCatalog(0, true)
                                                     : CurrentAnimationCatalog(family, false);
            EXPECT_GE(cat.numbers.size(), 12) << family;
            // Positions are 1-based; the animation number at position p is numbers[p - 1].
            for (int p = 1; p <= cat.numbers.size(); ++p) {
                const auto resolves = [&](bool still, const QString& colour) {
                    return !resolveMovieFile(dir.path(),
                                             AnimationFilePath(still, cat, p, colour, settings))
                                .isEmpty();
                };
                const std::string what = std::string(language) + " " + std::to_string(p);
                EXPECT_TRUE(resolves(false, "0") && resolves(true, "0")) << what;
                const bool offered =
                    colourChoiceOffered(cat, cat.numbers[p - 1], LanguageIndex(language));
                // A colour version must resolve both moving and still exactly when the option is
                // offered.
                EXPECT_EQ(resolves(false, "1") && resolves(true, "1"), offered) << what;
                coloured += offered ? 1 : 0;
            }
        }
    }
    // At least one offer keeps the check from passing with colour never offered.
    EXPECT_GT(coloured, 0);
}

TEST(AnimationStepping, MiddleFramePauseAndLoopLimits) {
    // Seven frames: middle 3 with play-all, 4 without; six frames: 0 with play-all, 3 without.
    EXPECT_EQ(middleFrame(7, true), 3);
    EXPECT_EQ(middleFrame(7, false), 4);
    EXPECT_EQ(middleFrame(6, true), 0);
    EXPECT_EQ(middleFrame(6, false), 3);

    // A 7-frame moving time file without play-all steps to frame 4 and pauses there.
    AnimState s{7, 0, 0, 3, 5, false};
    int steps = 0;
    AnimStepResult r{AnimAction::Forward};
    // Tick until the first action that is neither a step nor a loop, with 20 ticks as a bound so
    // that a missing pause fails instead of hanging.
    while (steps < 20) {
        r = animTick(AnimKind::InfoAnimation, s);
        if (r.action != AnimAction::Forward && r.action != AnimAction::RewindLoop)
            break;
        applyAnimAction(s, r.action);
        ++steps;
    }
    EXPECT_EQ(r.action, AnimAction::Pause);
    EXPECT_EQ(s.current, 4);
    EXPECT_EQ(r.pauseMs, 10000);
    // A catalog animation with the same pause steps runs through its middle
    // frame: its stoptime only bounds how long it loops.
    for (const bool playAll : {false, true}) {
        // The starting frame is the middle one for each play-all setting, and it still steps
        // forward.
        AnimState a{7, middleFrame(7, playAll), 0, 3, 5, playAll};
        EXPECT_EQ(animTick(AnimKind::Animation, a).action, AnimAction::Forward) << playAll;
    }

    // Both limits are a span divided by 600 plus one: 10000 gives 17 loops with play-all, 1500000
    // gives 2501 without.
    EXPECT_EQ(animationLoopLimit(5, 10, 3, true), 10000 / 600 + 1);
    EXPECT_EQ(animationLoopLimit(5, 10, 3, false), 1500000 / 600 + 1);
    // 17 loops with play-all reaches that limit and moves on; 2501 without play-all stops the
    // timer.
    AnimState done{10, 0, 17, 3, 5, true};
    EXPECT_EQ(animTick(AnimKind::Animation, done).action, AnimAction::NextItem);
    done.playAll = false;
    done.loops = 2501;
    EXPECT_EQ(animTick(AnimKind::Animation, done).action, AnimAction::StopTimer);
    // No pause: at the last frame the animation rewinds and counts a loop.
    AnimState last{6, 5, 0, 3, 0, false};
    EXPECT_EQ(animTick(AnimKind::Animation, last).action, AnimAction::RewindLoop);
    // Two-step flash: interval (inspeed x 105 + 210) / 2 and its own limit.
    const AnimStepResult flash = animTick(AnimKind::TwoStepFlash, AnimState{2, 0, 0, 1, 1, true});
    EXPECT_EQ(flash.intervalMs, 157);
    EXPECT_EQ(flashLoopLimit(1, 1), 2000 / 315 + 1);
    // An info animation past its first loop with play-all moves to the next item.
    EXPECT_EQ(animTick(AnimKind::InfoAnimation, AnimState{4, 2, 1, 3, 5, true}).action,
              AnimAction::NextItem);
    // Speed 3 gives 60 ms a frame for catalog animations and 25 ms for info animations.
    EXPECT_EQ(animationInterval(3), 60);
    EXPECT_EQ(infoAnimationInterval(3), 25);
    // Nothing loaded: each tick is an empty loop, so play-all moves on.
    AnimState empty{0, 0, 0, 3, 5, true};
    EXPECT_EQ(animTick(AnimKind::Animation, empty).action, AnimAction::RewindLoop);
    // applyAnimAction records that loop, so the second tick sees it and moves on.
    applyAnimAction(empty, AnimAction::RewindLoop);
    EXPECT_EQ(animTick(AnimKind::Animation, empty).action, AnimAction::NextItem);
}
