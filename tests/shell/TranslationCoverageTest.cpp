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
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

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
// captions (without the "&" of their keys), tool tips, spoken names, items,
// column headers and menu entries of the controls that show, each under a
// place that is the same whatever the language.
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
            add(w, "text", label->buddy() ? withoutMnemonic(label->text()) : label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(w, "text", withoutMnemonic(button->text()));
        if (auto* group = qobject_cast<QGroupBox*>(w))
            add(w, "title", withoutMnemonic(group->title()));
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
            add(w, "title", withoutMnemonic(menu->title()));
            for (QAction* a : menu->actions())
                add(a, "entry", withoutMnemonic(a->text()));
        }
        if (auto* bar = qobject_cast<QMenuBar*>(w))
            for (QAction* a : bar->actions())
                add(a, "entry", withoutMnemonic(a->text()));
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
        // A key written twice: only one of its texts would ever show.
        QFile text(translationFilePath(language));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        QSet<QString> seen;
        QString section;
        for (const QString& line : QString::fromUtf8(text.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char('[')))
                section = line.trimmed();
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals <= 0 || line.startsWith(QLatin1Char(';')))
                continue;
            const QString key = section + line.left(equals).trimmed().toLower();
            EXPECT_FALSE(seen.contains(key))
                << language.toStdString() << " repeats " << key.toStdString();
            seen.insert(key);
        }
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

// A caption a user reads as words (not an icon's, "?", "+" or a number).
bool worded(const QString& caption) {
    const QString shown = withoutMnemonic(caption);
    return shown.size() >= 2 && shown.contains(QRegularExpression(QStringLiteral("\\p{L}")));
}

// No two captions of one group share a key, and each of `keyed` has one.
void expectKeysOfTheirOwn(const QStringList& keyed, const QStringList& others,
                          const std::string& where) {
    QHash<QChar, QString> taken;
    for (const QString& c : keyed + others) {
        const std::optional<QChar> key = mnemonicOf(c);
        EXPECT_TRUE(key.has_value() || others.contains(c))
            << where << ": no key for \"" << c.toStdString() << "\" among "
            << (keyed + others).join(" | ").toStdString();
        if (!key)
            continue;
        EXPECT_FALSE(taken.contains(*key))
            << where << ": \"" << c.toStdString() << "\" and \"" << taken.value(*key).toStdString()
            << "\" share Alt+" << QString(*key).toStdString();
        taken.insert(*key, c);
    }
}

// What the Alt+letter keys of a window reach: the titles of its menu bar and
// each control that shows a caption of words of its own (one the window shows
// once): buttons, check boxes, radio buttons (a titled group of them by its
// title); these must have a key. Labels of fields take the keys left.
std::pair<QStringList, QStringList> keyedCaptions(QWidget* window) {
    QStringList keyed;
    QStringList labels;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions())
            if (a->isVisible() && !a->isSeparator() && worded(a->text()))
                keyed << a->text();
    const auto titledChoices = [](QWidget* w) {
        auto* group = qobject_cast<QGroupBox*>(w);
        return group && !group->title().isEmpty() &&
               !group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly).isEmpty();
    };
    // Captions the window shows more than once, now or later, have no key.
    QHash<QString, int> uses;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        ++uses[withoutMnemonic(b->text()).toLower()];
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        if (titledChoices(w))
            keyed << static_cast<QGroupBox*>(w)->title();
        else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
            labels << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w);
                 button && !qobject_cast<QToolButton*>(w) && !titledChoices(w->parentWidget()))
            keyed << button->text();
    }
    const auto once = [&uses](const QStringList& captions) {
        QStringList out;
        for (const QString& c : captions)
            if (worded(c) && uses.value(withoutMnemonic(c).toLower()) <= 1)
                out << c;
        return out;
    };
    return {once(keyed), once(labels)};
}

TEST(TranslationCoverage, EveryButtonAndMenuEntryHasAKeyOfItsOwnInEachLanguage) {
    for (const QString& language : kLanguages) {
        QTemporaryDir folder;
        ASSERT_TRUE(PrepareScreenshotFolder(folder.path()));
        DesktopWindows windows;
        PrepareScreenshotRun(windows, language);
        for (const QString& name : ScreenshotWindowNames()) {
            QWidget* w = PrepareScreenshotWindow(name, windows, language);
            ASSERT_TRUE(w) << name.toStdString();
            const std::string where = language.toStdString() + " " + name.toStdString();
            const auto [keyed, labels] = keyedCaptions(w);
            expectKeysOfTheirOwn(keyed, labels, where);
            for (QMenu* menu : w->findChildren<QMenu*>()) {
                QStringList entries;
                for (QAction* a : menu->actions())
                    if (a->isVisible() && !a->isSeparator() && worded(a->text()))
                        entries << a->text();
                expectKeysOfTheirOwn(entries, {},
                                     where + " menu " + menu->objectName().toStdString());
            }
        }
    }
}

} // namespace
