#include "settings/ui/FullTranslation.h"

#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/ui/WindowTranslator.h"

#include <QApplication>
#include <QWidget>
#include <array>
#include <string_view>

namespace cross {

namespace {
// Main window, port settings, information type, brightness model, opening
// hours, status, language, item date window, brightness chooser, display
// selection, history, special days, driver problem.
constexpr std::array<std::string_view, 13> kOrder{
    "tpform", "setform",      "filetypeForm", "brightform", "timeForm", "formerror", "languageForm",
    "FDTsel", "frmNewBright", "FRegeditShow", "frmHistory", "newTime",  "frmPortErr"};
} // namespace

QStringList translationOrder() {
    QStringList names;
    for (std::string_view n : kOrder)
        names << QString::fromLatin1(n.data(), qsizetype(n.size()));
    return names;
}

QList<QWidget*> windowsToTranslate() {
    const QStringList order = translationOrder();
    QList<QWidget*> listed;
    QList<QWidget*> others;
    const QWidgetList all = QApplication::topLevelWidgets();
    for (const QString& name : order)
        for (QWidget* w : all)
            if (w->objectName() == name)
                listed << w;
    for (QWidget* w : all) {
        // Pickers and tool tips come and go; they are no windows to translate.
        const bool passing = w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip;
        if (!passing && !w->objectName().isEmpty() && !order.contains(w->objectName()) &&
            !w->objectName().startsWith(QLatin1String("qt_")))
            others << w;
    }
    return listed + others;
}

void TranslateAllWindows(const QString& language) {
    Messages::load(language);
    UseQtLanguage(language);
    const IniDocument file = translationFile(language);
    const QLocale locale = LocaleOfLanguage(language);
    for (QWidget* w : windowsToTranslate()) {
        translateWindow(w, file);
        w->setLocale(locale);
    }
}

QList<QPair<QString, QString>> collectAllWindowTexts() {
    QList<QPair<QString, QString>> texts;
    for (QWidget* w : windowsToTranslate())
        texts += collectWindowTexts(w);
    return texts;
}

} // namespace cross
