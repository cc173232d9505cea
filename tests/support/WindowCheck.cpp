/*
 * Checks laid-out Qt windows. layoutProblems lists visible labels and buttons whose text is
 * clipped, and visible sibling widgets that overlap. renderWindow grabs a window and saves it as a
 * PNG when CROSSDESK_SCREENSHOTS names a folder. expectDemosLookRight runs both checks on each
 * demo window as built, then again after translating it into each of three languages.
 * pickFromPopup clicks the tool button with a given text in the active popup.
 */
#include "support/WindowCheck.h"

#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/ui/WindowTranslator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace crosstest {

namespace {

QString describe(const QWidget* w) {
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    // The object name plus at most 40 characters of text identify the widget in failure messages.
    return QStringLiteral("%1 \"%2\"").arg(w->objectName(), text.left(40));
}

// Text that needs more room than it got.
bool clipped(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        // Word-wrapped labels may legitimately be narrower than their hint, and pixmap labels are
        // not measured, so only single-line text labels are compared with their size hint.
        if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull())
            return false;
        return l->width() < l->sizeHint().width() || l->height() < l->sizeHint().height();
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (b->text().isEmpty())
            return false;
        // Buttons are compared with minimumSizeHint, the least room their text needs, rather than
        // with their preferred size.
        return b->width() < b->minimumSizeHint().width() ||
               b->height() < b->minimumSizeHint().height();
    }
    return false;
}

} // namespace

QStringList layoutProblems(QWidget* window) {
    QStringList problems;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        // Hidden widgets and separate windows such as popups are skipped; visibility is judged
        // relative to window.
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        if (clipped(w))
            problems << QStringLiteral("clipped: %1 (%2 x %3, needs %4 x %5)")
                            .arg(describe(w))
                            .arg(w->width())
                            .arg(w->height())
                            .arg(w->sizeHint().width())
                            .arg(w->sizeHint().height());
    }
    // The window itself is added to the list so that its direct children are compared too.
    for (QWidget* parent : QList<QWidget*>{window} + all) {
        if (!parent->isVisibleTo(window) && parent != window)
            continue;
        QList<QWidget*> kids;
        // Only direct children of one parent share a coordinate system, so overlaps are checked
        // per parent, leaving out empty geometries and widgets whose names start with qt_.
        for (QObject* o : parent->children())
            if (auto* w = qobject_cast<QWidget*>(o);
                w && !w->isWindow() && w->isVisibleTo(window) && !w->geometry().isEmpty() &&
                !w->objectName().startsWith(QLatin1String("qt_")))
                kids << w;
        // Every pair is tested once: three children give the pairs (0,1), (0,2) and (1,2).
        for (int i = 0; i < kids.size(); ++i)
            for (int j = i + 1; j < kids.size(); ++j)
                if (kids[i]->geometry().intersects(kids[j]->geometry()))
                    problems << QStringLiteral("overlap: %1 and %2")
                                    .arg(describe(kids[i]), describe(kids[j]));
    }
    return problems;
}

QSize renderWindow(QWidget* window, const QString& name) {
    // The returned size is checked to be non-empty, and the pixmap is saved only when a screenshot
    // folder is set.
    const QPixmap shot = window->grab();
    const QString dir = qEnvironmentVariable("CROSSDESK_SCREENSHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        shot.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
    return shot.size();
}

void expectDemosLookRight(std::initializer_list<DemoWindow> demos) {
    for (const DemoWindow& d : demos) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<QWidget> w = d.make();
        w->show();
        // Geometry is checked only after the window has been exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        EXPECT_EQ(layoutProblems(w.get()), QStringList());
        EXPECT_FALSE(renderWindow(w.get(), QString::fromLatin1(d.name)).isEmpty());
        for (const char* language : {"ENGLISH", "NEDERLANDS", "ITALIANO"}) {
            SCOPED_TRACE(language);
            // The same window is retranslated in place, so each language is checked against the
            // layout the previous one left.
            cross::translateWindow(w.get(), cross::translationFile(QLatin1String(language)));
            // Let the layout take the new texts in.
            QCoreApplication::sendPostedEvents();
            // activate makes the layout take the new size hints now instead of at a later event.
            if (w->layout())
                w->layout()->activate();
            EXPECT_EQ(layoutProblems(w.get()), QStringList());
            renderWindow(w.get(), QStringLiteral("%1_%2").arg(QLatin1String(d.name),
                                                              QLatin1String(language)));
        }
    }
}

bool pickFromPopup(const QString& text) {
    QWidget* popup = QApplication::activePopupWidget();
    // With no popup open, nothing is clicked and the result is false.
    if (!popup)
        return false;
    for (QToolButton* b : popup->findChildren<QToolButton*>())
        if (b->text() == text) {
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    return false;
}

} // namespace crosstest
