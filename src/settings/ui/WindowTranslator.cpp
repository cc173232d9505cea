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
#include <QLabel>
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
                    [radio](const QString& t) { radio->setText(t); }});
    } else if (auto* button = qobject_cast<QAbstractButton*>(o)) {
        out.append({QStringLiteral("Caption"), [button] { return button->text(); },
                    [button](const QString& t) { button->setText(t); }});
        // Only push buttons carry a translated hint; check boxes have none.
        if (!qobject_cast<QCheckBox*>(o))
            out.append({QStringLiteral("Hint"), [button] { return button->toolTip(); },
                        [button](const QString& t) { button->setToolTip(t); }});
    } else if (auto* label = qobject_cast<QLabel*>(o)) {
        out.append({QStringLiteral("Caption"), [label] { return label->text(); },
                    [label](const QString& t) { label->setText(t); }});
    } else if (auto* group = qobject_cast<QGroupBox*>(o)) {
        out.append({QStringLiteral("Caption"), [group] { return group->title(); },
                    [group](const QString& t) { group->setTitle(t); }});
    } else if (auto* action = qobject_cast<QAction*>(o)) {
        out.append({QStringLiteral("Caption"), [action] { return action->text(); },
                    [action](const QString& t) { action->setText(t); }});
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
};

std::optional<ItemSlot> itemsOf(QObject* o) {
    if (auto* combo = qobject_cast<QComboBox*>(o))
        return ItemSlot{QStringLiteral("Items"), combo->count(),
                        [combo](int i) { return combo->itemText(i); },
                        [combo](int i, const QString& t) { combo->setItemText(i, t); }};
    if (auto* group = qobject_cast<RadioGroup*>(o))
        return ItemSlot{QStringLiteral("Items"), group->count(),
                        [group](int i) { return group->itemText(i); },
                        [group](int i, const QString& t) { group->setItemText(i, t); }};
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

QString designText(QObject* control, const QString& suffix, const QString& current) {
    const QVariant design = control->property(designProperty(suffix));
    const QVariant applied = control->property(appliedProperty(suffix));
    if (design.isValid() && applied.isValid() && applied.toString() == current)
        return design.toString();
    control->setProperty(designProperty(suffix), current);
    return current;
}

QStringList designItems(QObject* control, const ItemSlot& items) {
    QStringList current;
    for (int i = 0; i < items.count; ++i)
        current << items.get(i);
    const QVariant design = control->property(designProperty(items.suffix));
    const QVariant applied = control->property(appliedProperty(items.suffix));
    if (design.isValid() && applied.isValid() && applied.toStringList() == current)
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
            QStringList applied;
            for (int i = 0; i < items->count; ++i) {
                items->set(i, file.readString(kSection,
                                              prefix + QLatin1Char('.') + items->suffix +
                                                  QLatin1Char('.') + QString::number(i),
                                              design.value(i)));
                applied << items->get(i);
            }
            control->setProperty(appliedProperty(items->suffix), applied);
        }
        for (const TextSlot& slot : slotsOf(control)) {
            slot.set(file.readString(kSection, prefix + QLatin1Char('.') + slot.suffix,
                                     designText(control, slot.suffix, slot.get())));
            control->setProperty(appliedProperty(slot.suffix), slot.get());
        }
    });
    giveMenusMnemonics(window);
    fitTitle(window);
}

QStringList withMnemonics(const QStringList& captions) {
    QSet<QChar> used;
    // The character after a single "&" ("&&" is a plain ampersand).
    const auto chosen = [](const QString& text) -> std::optional<QChar> {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != QLatin1Char('&'))
                continue;
            if (text[i + 1] != QLatin1Char('&'))
                return text[i + 1].toLower();
            ++i;
        }
        return std::nullopt;
    };
    for (const QString& c : captions)
        if (const auto m = chosen(c))
            used.insert(*m);
    QStringList out;
    for (const QString& c : captions) {
        if (c.isEmpty() || c.contains(QLatin1Char('&'))) {
            out << c;
            continue;
        }
        // Letters that start a word first, then any letter or digit.
        qsizetype at = -1;
        for (int pass = 0; pass < 2 && at < 0; ++pass)
            for (qsizetype i = 0; i < c.size() && at < 0; ++i) {
                const bool wordStart = i == 0 || !c[i - 1].isLetterOrNumber();
                if (c[i].isLetterOrNumber() && (pass == 1 || wordStart) &&
                    !used.contains(c[i].toLower()))
                    at = i;
            }
        if (at < 0) {
            out << c;
            continue;
        }
        used.insert(c[at].toLower());
        out << c.left(at) + QLatin1Char('&') + c.mid(at);
    }
    return out;
}

void giveMenusMnemonics(QWidget* window) {
    if (!window)
        return;
    const auto give = [](const QList<QAction*>& actions) {
        QList<QAction*> entries;
        QStringList captions;
        for (QAction* a : actions)
            if (!a->isSeparator() && !a->text().isEmpty()) {
                entries << a;
                captions << a->text();
            }
        const QStringList given = withMnemonics(captions);
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i]->text() != given[i])
                entries[i]->setText(given[i]);
    };
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        give(bar->actions());
    for (QMenu* menu : window->findChildren<QMenu*>())
        give(menu->actions());
}

QList<QPair<QString, QString>> collectWindowTexts(QWidget* window) {
    QList<QPair<QString, QString>> out;
    if (!window)
        return out;
    out.append({window->objectName() + QStringLiteral(".Caption"), window->windowTitle()});
    forEachControl(window, [&out](QObject* control, const QString& prefix) {
        if (auto items = itemsOf(control))
            for (int i = 0; i < items->count; ++i)
                out.append({prefix + QLatin1Char('.') + items->suffix + QLatin1Char('.') +
                                QString::number(i),
                            items->get(i)});
        for (const TextSlot& slot : slotsOf(control))
            out.append({prefix + QLatin1Char('.') + slot.suffix, slot.get()});
    });
    return out;
}

} // namespace cross
