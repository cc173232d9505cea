#include "settings/ui/WindowTranslator.h"

#include "settings/IniFile.h"
#include "settings/ui/RadioGroup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QRadioButton>
#include <QSet>
#include <QSpacerItem>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace cross {

namespace {

const QString kSection = QStringLiteral("Translations");

// What a control exposes to translation. Each accessor pair reads and writes
// one text; items are handled separately.
struct TextSlot {
    QString suffix;
    std::function<QString()> get;
    std::function<void(const QString&)> set;
    // Whether an "&" in the text marks a mnemonic rather than showing.
    bool mnemonic = false;
};

QList<TextSlot> slotsOf(QObject* o) {
    QList<TextSlot> out;
    if (auto* tool = qobject_cast<QToolButton*>(o)) {
        out.append({QStringLiteral("hint"), [tool] { return tool->toolTip(); },
                    [tool](const QString& t) { tool->setToolTip(t); }});
        return out;
    }
    if (auto* radio = qobject_cast<QRadioButton*>(o)) {
        // Radio buttons are keyed with a lower-case "caption" in the template.
        out.append({QStringLiteral("caption"), [radio] { return radio->text(); },
                    [radio](const QString& t) { radio->setText(t); }, true});
    } else if (auto* button = qobject_cast<QAbstractButton*>(o)) {
        out.append({QStringLiteral("Caption"), [button] { return button->text(); },
                    [button](const QString& t) { button->setText(t); }, true});
        // Only push buttons carry a translated hint; check boxes have none.
        if (!qobject_cast<QCheckBox*>(o))
            out.append({QStringLiteral("Hint"), [button] { return button->toolTip(); },
                        [button](const QString& t) { button->setToolTip(t); }});
    } else if (auto* label = qobject_cast<QLabel*>(o)) {
        out.append({QStringLiteral("Caption"), [label] { return label->text(); },
                    [label](const QString& t) { label->setText(t); }, label->buddy() != nullptr});
    } else if (auto* group = qobject_cast<QGroupBox*>(o)) {
        out.append({QStringLiteral("Caption"), [group] { return group->title(); },
                    [group](const QString& t) { group->setTitle(t); }, true});
    } else if (auto* action = qobject_cast<QAction*>(o)) {
        out.append({QStringLiteral("Caption"), [action] { return action->text(); },
                    [action](const QString& t) { action->setText(t); }, true});
    }
    return out;
}

// Items of list boxes, radio groups and combo boxes, in order; the column
// headers of a list view.
struct ItemSlot {
    QString suffix;
    int count;
    std::function<QString(int)> get;
    std::function<void(int, const QString&)> set;
    bool mnemonic = false;
};

std::optional<ItemSlot> itemsOf(QObject* o) {
    if (auto* combo = qobject_cast<QComboBox*>(o))
        return ItemSlot{QStringLiteral("Items"), combo->count(),
                        [combo](int i) { return combo->itemText(i); },
                        [combo](int i, const QString& t) { combo->setItemText(i, t); }};
    if (auto* group = qobject_cast<RadioGroup*>(o))
        return ItemSlot{QStringLiteral("Items"), group->count(),
                        [group](int i) { return group->itemText(i); },
                        [group](int i, const QString& t) { group->setItemText(i, t); }, true};
    if (auto* list = qobject_cast<QListWidget*>(o))
        return ItemSlot{QStringLiteral("Items"), list->count(),
                        [list](int i) { return list->item(i)->text(); },
                        [list](int i, const QString& t) { list->item(i)->setText(t); }};
    if (auto* tree = qobject_cast<QTreeWidget*>(o))
        return ItemSlot{QStringLiteral("Columns"), tree->columnCount(),
                        [tree](int i) { return tree->headerItem()->text(i); },
                        [tree](int i, const QString& t) { tree->headerItem()->setText(i, t); }};
    return std::nullopt;
}

// Whether a control is part of `window` itself rather than of a dialog the
// window owns (which has keys of its own). Menus are windows of their own
// but belong to the window that holds them.
bool belongsTo(QObject* control, QWidget* window) {
    for (QObject* o = control; o; o = o->parent()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !qobject_cast<QMenu*>(w))
            return w->window() == window;
    }
    return false;
}

// The design text of each translated text is kept on its control, so that a
// language without a key shows the design text rather than the previous
// language's. A text the program changed since the last translation (a
// status line, a list of data) is the one to fall back on from then on.
QByteArray designProperty(const QString& suffix) {
    return "crossdeskDesign." + suffix.toLatin1();
}
QByteArray appliedProperty(const QString& suffix) {
    return "crossdeskApplied." + suffix.toLatin1();
}

// A design caption is kept without the mnemonic it may have been given:
// each translation gives the keys anew.
QString designText(QObject* control, const QString& suffix, const QString& current,
                   bool mnemonic = false) {
    const QVariant design = control->property(designProperty(suffix));
    const QVariant applied = control->property(appliedProperty(suffix));
    const auto same = [mnemonic](const QString& a, const QString& b) {
        return mnemonic ? withoutMnemonic(a) == withoutMnemonic(b) : a == b;
    };
    if (design.isValid() && applied.isValid() && same(applied.toString(), current))
        return design.toString();
    const QString text = mnemonic ? withoutMnemonic(current) : current;
    control->setProperty(designProperty(suffix), text);
    return text;
}

QStringList designItems(QObject* control, const ItemSlot& items) {
    QStringList current;
    for (int i = 0; i < items.count; ++i)
        current << items.get(i);
    if (items.mnemonic)
        for (QString& text : current)
            text = withoutMnemonic(text);
    const QVariant design = control->property(designProperty(items.suffix));
    QStringList applied = control->property(appliedProperty(items.suffix)).toStringList();
    if (items.mnemonic)
        for (QString& text : applied)
            text = withoutMnemonic(text);
    if (design.isValid() && !applied.isEmpty() && applied == current)
        return design.toStringList();
    control->setProperty(designProperty(items.suffix), current);
    return current;
}

template <typename Fn> void forEachControl(QWidget* window, Fn fn) {
    const QList<QObject*> children = window->findChildren<QObject*>();
    for (QObject* child : children)
        if (!child->objectName().isEmpty() &&
            !child->objectName().startsWith(QLatin1String("qt_")) && belongsTo(child, window))
            fn(child, window->objectName() + QLatin1Char('.') + child->objectName());
}

// A dialog at least as wide as its title, so the title bar does not cut it:
// the title in the application font plus room for the frame's icon and
// buttons. Where the window has a column or grid layout the room is a strut
// in it, so the layout's own minimum still holds; setting the window's
// minimum width would silently replace the layout's (a table could then be
// shown narrower than its columns).
void fitTitle(QWidget* window) {
    if (!qobject_cast<QDialog*>(window))
        return;
    constexpr int kTitleBarRoom = 120;
    const int needed =
        QFontMetrics(QApplication::font()).horizontalAdvance(window->windowTitle()) + kTitleBarRoom;
    QLayout* layout = window->layout();
    auto* strut = static_cast<QSpacerItem*>(window->property("titleStrut").value<void*>());
    if (!strut && layout) {
        auto* box = qobject_cast<QBoxLayout*>(layout);
        auto* grid = qobject_cast<QGridLayout*>(layout);
        const bool column = box && (box->direction() == QBoxLayout::TopToBottom ||
                                    box->direction() == QBoxLayout::BottomToTop);
        if (column || grid) {
            strut = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
            if (grid)
                grid->addItem(strut, grid->rowCount(), 0, 1, grid->columnCount());
            else
                box->addItem(strut);
            window->setProperty("titleStrut", QVariant::fromValue<void*>(strut));
        }
    }
    if (!strut) {
        window->setMinimumWidth(std::max(window->minimumWidth(), needed));
        return;
    }
    strut->changeSize(needed, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->invalidate();
}

// A caption worth a key of its own: words, not an icon's empty text, a sign
// ("?", "+") or a number.
bool wantsMnemonic(const QString& caption) {
    const QString shown = withoutMnemonic(caption);
    return shown.size() >= 2 &&
           std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.isLetter(); });
}

bool inLayout(const QLayout* layout, const QWidget* widget) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || (item->layout() && inLayout(item->layout(), widget)))
            return true;
    }
    return false;
}

// A control hidden outside every layout never shows: it only carries a
// text the program uses (a question, a hint).
bool carriesTextOnly(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return w->isHidden() && !(parent && parent->layout() && inLayout(parent->layout(), w));
}

// A titled group of radio buttons (a yes/no choice, the ports) takes one key
// on its title: Alt+letter moves to the checked choice and the arrows pick
// another. A window with several yes/no choices has no letter for each
// "Oui".
bool choicesUnderTitle(const QWidget* w) {
    const auto* group = qobject_cast<const QGroupBox*>(w);
    return group && !group->title().isEmpty() && !group->isCheckable() &&
           !group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly).isEmpty();
}

QString captionOf(QObject* o) {
    if (auto* action = qobject_cast<QAction*>(o))
        return action->text();
    if (auto* group = qobject_cast<QGroupBox*>(o))
        return group->title();
    if (auto* label = qobject_cast<QLabel*>(o))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(o))
        return button->text();
    return {};
}

void setCaption(QObject* o, const QString& caption) {
    if (auto* action = qobject_cast<QAction*>(o))
        action->setText(caption);
    else if (auto* group = qobject_cast<QGroupBox*>(o))
        group->setTitle(caption);
    else if (auto* label = qobject_cast<QLabel*>(o))
        label->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(o))
        button->setText(caption);
}

// What shares a window's Alt+letter keys, in the order the keys are given:
// the menu bar's titles (the best known keys), the buttons, then the labels
// of fields (a field can also be reached with Tab).
std::array<QList<QObject*>, 3> mnemonicControls(QWidget* window) {
    std::array<QList<QObject*>, 3> out;
    auto& [titles, buttons, labels] = out;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->window() == window)
            for (QAction* a : bar->actions())
                if (!a->isSeparator() && wantsMnemonic(a->text()))
                    titles << a;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!belongsTo(w, window) || carriesTextOnly(w))
            continue;
        if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (choicesUnderTitle(group) && wantsMnemonic(group->title()))
                buttons << w;
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->buddy() && wantsMnemonic(label->text()))
                labels << w;
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!qobject_cast<QToolButton*>(w) && !choicesUnderTitle(w->parentWidget()) &&
                wantsMnemonic(button->text()))
                buttons << w;
        }
    }
    // A caption the window shows more than once (a row per day, the same
    // button in both programs) gets none: a key could not say which is meant.
    QHash<QString, int> uses;
    for (const QList<QObject*>& tier : out)
        for (QObject* o : tier)
            ++uses[withoutMnemonic(captionOf(o)).toLower()];
    for (QList<QObject*>& tier : out)
        tier.removeIf([&uses](QObject* o) {
            return uses.value(withoutMnemonic(captionOf(o)).toLower()) > 1;
        });
    return out;
}

} // namespace

void translateWindow(QWidget* window, const IniDocument& file) {
    if (!window)
        return;
    const QString w = window->objectName();
    // Translated windows are shown black on white, whatever the desktop theme,
    // unless the window brings its own colours (the splash).
    if (!window->testAttribute(Qt::WA_SetPalette)) {
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        window->setPalette(palette);
        window->setAutoFillBackground(true);
    }
    window->setWindowTitle(
        file.readString(kSection, w + QStringLiteral(".Caption"),
                        designText(window, QStringLiteral("Caption"), window->windowTitle())));
    window->setProperty(appliedProperty(QStringLiteral("Caption")), window->windowTitle());
    forEachControl(window, [&file](QObject* control, const QString& prefix) {
        if (auto items = itemsOf(control)) {
            const QStringList design = designItems(control, *items);
            for (int i = 0; i < items->count; ++i)
                items->set(i, file.readString(kSection,
                                              prefix + QLatin1Char('.') + items->suffix +
                                                  QLatin1Char('.') + QString::number(i),
                                              design.value(i)));
        }
        for (const TextSlot& slot : slotsOf(control))
            slot.set(file.readString(kSection, prefix + QLatin1Char('.') + slot.suffix,
                                     designText(control, slot.suffix, slot.get(), slot.mnemonic)));
    });
    giveMnemonics(window);
    // What the window shows now, mnemonics included, is what it was given:
    // the next translation recognises it and starts again from the design.
    forEachControl(window, [](QObject* control, const QString&) {
        if (auto items = itemsOf(control)) {
            QStringList applied;
            for (int i = 0; i < items->count; ++i)
                applied << items->get(i);
            control->setProperty(appliedProperty(items->suffix), applied);
        }
        for (const TextSlot& slot : slotsOf(control))
            control->setProperty(appliedProperty(slot.suffix), slot.get());
    });
    fitTitle(window);
}

QString withoutMnemonic(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" is a plain ampersand; a single "&" only marks the next letter.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

std::optional<QChar> mnemonicOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toLower();
        ++i;
    }
    return std::nullopt;
}

QStringList withMnemonics(const QStringList& captions) {
    // The letters translators chose.
    QSet<QChar> chosen;
    for (const QString& c : captions)
        if (const std::optional<QChar> key = mnemonicOf(c))
            chosen.insert(*key);
    // Where a caption may take its key: letters and digits that start a
    // word first, then the others; those every keyboard has (A to Z, 0 to 9)
    // before accented ones.
    const auto candidates = [&captions](qsizetype k) {
        const QString& c = captions[k];
        std::array<QList<qsizetype>, 4> ranked;
        for (qsizetype i = 0; i < c.size(); ++i)
            if (c[i].isLetterOrNumber()) {
                const bool start = i == 0 || !c[i - 1].isLetterOrNumber();
                const bool plain = c[i].unicode() < 0x80;
                ranked[size_t((plain ? 0 : 2) + (start ? 0 : 1))] << i;
            }
        return ranked[0] + ranked[1] + ranked[2] + ranked[3];
    };
    QList<qsizetype> at(captions.size(), -1);
    QHash<QChar, qsizetype> owner;
    const auto key = [&captions](qsizetype k, qsizetype i) { return captions[k][i].toLower(); };
    const auto isFree = [&](QChar c) { return !chosen.contains(c) && !owner.contains(c); };
    const auto take = [&](qsizetype k, qsizetype i) {
        if (at[k] >= 0)
            owner.remove(key(k, at[k]));
        at[k] = i;
        owner.insert(key(k, i), k);
    };
    const auto wanting = [&captions](qsizetype k) {
        return !captions[k].isEmpty() && !captions[k].contains(QLatin1Char('&'));
    };
    // First come, first served, in order.
    for (qsizetype k = 0; k < captions.size(); ++k)
        if (wanting(k))
            for (qsizetype i : candidates(k))
                if (isFree(key(k, i))) {
                    take(k, i);
                    break;
                }
    // A caption left without a key takes one from a caption that can move to
    // a letter of its own still free, or whose taker can, and so on: every
    // caption gets a key whenever the letters allow it, and the fewest move.
    std::function<bool(qsizetype, QSet<QChar>&)> makeRoom = [&](qsizetype k, QSet<QChar>& seen) {
        const QList<qsizetype> places = candidates(k);
        for (qsizetype i : places)
            if (isFree(key(k, i))) {
                take(k, i);
                return true;
            }
        // Captions late in the order move before earlier ones (the menu
        // titles, the main buttons).
        QList<qsizetype> byLatestOwner = places;
        std::stable_sort(byLatestOwner.begin(), byLatestOwner.end(), [&](qsizetype a, qsizetype b) {
            return owner.value(key(k, a), -1) > owner.value(key(k, b), -1);
        });
        for (qsizetype i : byLatestOwner) {
            const QChar c = key(k, i);
            if (chosen.contains(c) || seen.contains(c))
                continue;
            seen.insert(c);
            if (makeRoom(owner.value(c), seen)) {
                take(k, i);
                return true;
            }
        }
        return false;
    };
    for (qsizetype k = 0; k < captions.size(); ++k)
        if (wanting(k) && at[k] < 0) {
            QSet<QChar> seen;
            makeRoom(k, seen);
        }
    QStringList out;
    for (qsizetype k = 0; k < captions.size(); ++k)
        out << (at[k] < 0 ? captions[k]
                          : captions[k].left(at[k]) + QLatin1Char('&') + captions[k].mid(at[k]));
    return out;
}

void giveMnemonics(QWidget* window) {
    if (!window)
        return;
    // The keys given before are given anew, so that they follow the order
    // whatever changed since; a translator's own "&" stays.
    const char* const given = "crossdeskGivenCaption";
    const auto give = [given](const QList<QObject*>& controls) {
        QStringList captions;
        for (QObject* o : controls)
            captions << captionOf(o);
        const QStringList keyed = withMnemonics(captions);
        for (qsizetype i = 0; i < controls.size(); ++i)
            if (keyed[i] != captions[i]) {
                setCaption(controls[i], keyed[i]);
                controls[i]->setProperty(given, keyed[i]);
            }
    };
    for (QObject* o : window->findChildren<QObject*>())
        if (const QString caption = captionOf(o);
            belongsTo(o, window) && !caption.isEmpty() && o->property(given).toString() == caption)
            setCaption(o, withoutMnemonic(caption));
    const std::array<QList<QObject*>, 3> tiers = mnemonicControls(window);
    QList<QList<QObject*>> menus;
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        QList<QObject*> entries;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && wantsMnemonic(a->text()))
                entries << a;
        menus << entries;
    }
    // Each tier keeps the keys of those before it: a later control never
    // takes a key away from an earlier one.
    QList<QObject*> sharing;
    for (const QList<QObject*>& tier : tiers) {
        sharing += tier;
        give(sharing);
    }
    for (const QList<QObject*>& entries : menus)
        give(entries);
}

QList<QPair<QString, QString>> collectWindowTexts(QWidget* window) {
    QList<QPair<QString, QString>> out;
    if (!window)
        return out;
    out.append({window->objectName() + QStringLiteral(".Caption"), window->windowTitle()});
    const auto shown = [](const QString& text, bool mnemonic) {
        return mnemonic ? withoutMnemonic(text) : text;
    };
    forEachControl(window, [&out, &shown](QObject* control, const QString& prefix) {
        if (auto items = itemsOf(control))
            for (int i = 0; i < items->count; ++i)
                out.append({prefix + QLatin1Char('.') + items->suffix + QLatin1Char('.') +
                                QString::number(i),
                            shown(items->get(i), items->mnemonic)});
        for (const TextSlot& slot : slotsOf(control))
            out.append({prefix + QLatin1Char('.') + slot.suffix, shown(slot.get(), slot.mnemonic)});
    });
    return out;
}

} // namespace cross
