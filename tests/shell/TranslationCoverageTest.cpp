// Every text a window shows speaks the language chosen: each window of the
// screenshot list is built as the user sees it in each shipped language,
// and a caption without a key in a language file, or a text that stays the
// same from French to another language, fails.
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"
#include "settings/ui/WindowTranslator.h"
#include "shell/ui/DesktopWindows.h"
#include "shell/ui/ScreenshotRegistry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cross;

namespace {

const QStringList kLanguages{"FRANCAIS", "ENGLISH", "ITALIANO", "NEDERLANDS"};

// Texts that are the same in French and another language by right: names,
// and words the languages share.
const QStringList kSameEverywhere{"OK",       "CrossDesk", "Animation",      "Animations",
                                  "Pause",    "Date",      "Communication",  "INFORMATION",
                                  "Non-Stop", "NON-STOP",  "Normale",        "VERSION",
                                  "FAQ",      "Port",      "synchronisation"};

// Controls whose text the program fills with data or with a message (the
// status line, the advice panels, the lists of animations, effects and
// styles, the program's caption): no caption of their own to translate.
const QStringList kFilledByTheProgram{
    "tpform.Caption",    "tpform.lbl4.",      "tpform.lst1.",     "tpform.lst2.",
    "tpform.button16.",  "tpform.cxButton6.", "frmStart.Label1.", "oakfen.Label1.",
    "formerror.Label1.", "formerror.lbl",     "frmPortErr.lbl",   "setform.rdcom.Items.",
    "sknForm.ListBox1.", "frmLog.lblKeeps."};

// "Animation 3" and "Animation %1" are as shared as "Animation".
bool sharedByTheLanguages(const QString& text) {
    static const QRegularExpression number(QStringLiteral(" (\\d+|%1)$"));
    return kSameEverywhere.contains(QString(text).remove(number));
}

bool filledByTheProgram(const QString& key) {
    for (const QString& prefix : kFilledByTheProgram)
        if (key.startsWith(prefix))
            return true;
    return false;
}

bool wordy(const QString& text) {
    static const QRegularExpression word(QStringLiteral("\\p{L}{3,}"));
    return text.contains(word);
}

// What a user reads in a window, or hears from a screen reader: its title,
// captions, tool tips, spoken names, items, column headers and menu entries
// of the controls that show, each under a place that is the same whatever
// the language.
QList<QPair<QString, QString>> shownTexts(QWidget* window) {
    QList<QPair<QString, QString>> out;
    out.append({QStringLiteral("title"), window->windowTitle()});
    int n = 0;
    const auto add = [&](QObject* o, const char* what, const QString& text) {
        out.append({QStringLiteral("%1 %2 %3 %4")
                        .arg(n)
                        .arg(QLatin1String(o->metaObject()->className()), o->objectName(),
                             QLatin1String(what)),
                    text});
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        ++n;
        if (!w->isVisibleTo(window) && !qobject_cast<QMenu*>(w))
            continue;
        if (w->window() != window && !qobject_cast<QMenu*>(w))
            continue;
        if (!w->objectName().isEmpty() &&
            filledByTheProgram(window->objectName() + '.' + w->objectName() + '.'))
            continue;
        add(w, "tip", w->toolTip());
        add(w, "spoken", w->accessibleName());
        if (auto* label = qobject_cast<QLabel*>(w))
            add(w, "text", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(w, "text", button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w))
            add(w, "title", group->title());
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            add(w, "placeholder", edit->placeholderText());
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                add(w, "item", combo->itemText(i));
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            for (int c = 0; c < view->model()->columnCount(); ++c)
                add(w, "header", view->model()->headerData(c, Qt::Horizontal).toString());
            if (auto* list = qobject_cast<QListWidget*>(w))
                for (int i = 0; i < list->count(); ++i)
                    add(w, "item", list->item(i)->text());
        }
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            add(w, "title", menu->title());
            for (QAction* a : menu->actions())
                add(a, "entry", a->text());
        }
        if (auto* bar = qobject_cast<QMenuBar*>(w))
            for (QAction* a : bar->actions())
                add(a, "entry", a->text());
    }
    return out;
}

// The texts of every window of the screenshot list in one language.
QMap<QString, QList<QPair<QString, QString>>> windowTextsIn(const QString& language) {
    QMap<QString, QList<QPair<QString, QString>>> texts;
    QTemporaryDir folder;
    if (!PrepareScreenshotFolder(folder.path()))
        return texts;
    DesktopWindows windows;
    PrepareScreenshotRun(windows, language);
    for (const QString& name : ScreenshotWindowNames())
        if (QWidget* w = PrepareScreenshotWindow(name, windows, language))
            texts.insert(name, shownTexts(w));
    return texts;
}

TEST(TranslationCoverage, EveryCaptionOfEveryWindowHasItsKeyInEachLanguage) {
    QTemporaryDir folder;
    ASSERT_TRUE(PrepareScreenshotFolder(folder.path()));
    QList<IniDocument> files;
    for (const QString& l : kLanguages)
        files << translationFile(l);
    DesktopWindows windows;
    PrepareScreenshotRun(windows, QStringLiteral("FRANCAIS"));
    for (const QString& name : ScreenshotWindowNames()) {
        QWidget* w = PrepareScreenshotWindow(name, windows, QStringLiteral("FRANCAIS"));
        ASSERT_TRUE(w) << name.toStdString();
        for (const auto& [key, text] : collectWindowTexts(w)) {
            if (!wordy(text) || filledByTheProgram(key))
                continue;
            for (int i = 0; i < kLanguages.size(); ++i)
                EXPECT_TRUE(files[i].hasKey(QStringLiteral("Translations"), key))
                    << kLanguages[i].toStdString() << ".ini lacks " << key.toStdString() << " ("
                    << text.toStdString() << ")";
        }
    }
    // The effect names of the effect lists.
    for (int i = 0; i < kLanguages.size(); ++i)
        for (int m = 1; m <= 18; ++m)
            EXPECT_FALSE(files[i]
                             .readString(QStringLiteral("Effects"), QStringLiteral("mode%1").arg(m))
                             .isEmpty())
                << kLanguages[i].toStdString() << " lacks effect " << m;
}

TEST(TranslationCoverage, NothingStaysFrenchInAnotherLanguageNorForeignInFrench) {
    const auto french = windowTextsIn(QStringLiteral("FRANCAIS"));
    ASSERT_FALSE(french.isEmpty());
    for (const QString& language : kLanguages.mid(1)) {
        const auto other = windowTextsIn(language);
        for (auto it = french.begin(); it != french.end(); ++it) {
            const auto& theirs = other.value(it.key());
            QHash<QString, QString> byPlace;
            for (const auto& [place, text] : theirs)
                byPlace.insert(place, text);
            for (const auto& [place, text] : it.value()) {
                // Device and port names are data.
                static const QRegularExpression port(QStringLiteral("^Com\\d+$"));
                if (!wordy(text) || sharedByTheLanguages(text) ||
                    text.contains(QLatin1String("/dev/")) || text.contains(port) ||
                    !byPlace.contains(place))
                    continue;
                EXPECT_NE(byPlace.value(place).toStdString(), text.toStdString())
                    << it.key().toStdString() << " in " << language.toStdString() << ": "
                    << place.toStdString();
            }
        }
    }
}

TEST(TranslationCoverage, EveryMessageTheProgramShowsIsInEachLanguage) {
    QTemporaryDir folder;
    ASSERT_TRUE(PrepareScreenshotFolder(folder.path()));
    const IniDocument french = translationFile(QStringLiteral("FRANCAIS"));
    for (const QString& language : kLanguages) {
        const IniDocument file = translationFile(language);
        for (const MessageKey& m : kMessageKeys) {
            const QString text = file.readString(qs(m.section), qs(m.key));
            EXPECT_FALSE(text.isEmpty()) << language.toStdString() << " " << m.key.data();
            // A message copied from French without translating it.
            if (language != QLatin1String("FRANCAIS") && wordy(text) &&
                !sharedByTheLanguages(text)) {
                EXPECT_NE(text.toStdString(),
                          french.readString(qs(m.section), qs(m.key)).toStdString())
                    << language.toStdString() << " " << m.key.data();
            }
        }
    }
}

TEST(TranslationCoverage, TheFourFilesHaveTheSameKeys) {
    QTemporaryDir folder;
    ASSERT_TRUE(PrepareScreenshotFolder(folder.path()));
    // Messages, effects, upgrade texts: whatever one language says, the
    // others say too.
    const IniDocument english = translationFile(QStringLiteral("ENGLISH"));
    for (const QString& language : kLanguages) {
        const IniDocument file = translationFile(language);
        for (const QString& section : english.sections())
            for (const QString& key : english.keys(section))
                EXPECT_TRUE(file.hasKey(section, key))
                    << language.toStdString() << " lacks [" << section.toStdString() << "] "
                    << key.toStdString();
        for (const QString& section : file.sections())
            for (const QString& key : file.keys(section))
                EXPECT_TRUE(english.hasKey(section, key))
                    << "ENGLISH lacks [" << section.toStdString() << "] " << key.toStdString()
                    << " of " << language.toStdString();
    }
}

} // namespace
