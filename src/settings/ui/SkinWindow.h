#pragma once

#include <QDialog>

class QListWidget;

namespace cross {

// The appearance window (`SkinWindow`): the widget styles of this desktop; OK
// stores the choice (`skin`) and applies it.
class SkinWindow : public QDialog {
    Q_OBJECT
  public:
    explicit SkinWindow(QString settingsPath, QWidget* parent = nullptr);
    void load();

  private:
    void okClick();

    QString m_settingsPath;
    QListWidget* m_list = nullptr;
};

// Applies the stored appearance (`skin`) to the application; an empty or
// unknown name keeps the desktop's own style.
void ApplyStoredSkin(const QString& settingsPath);

} // namespace cross
