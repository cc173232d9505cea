#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;

namespace cross {

// The animation naming window (`NameWindow`): the 29 names of section `name`,
// one field each; OK writes them back when the settings file can be made
// writable, and then they replace the names of the animation-type list.
class NameWindow : public QDialog {
    Q_OBJECT
  public:
    explicit NameWindow(QString settingsPath, QWidget* parent = nullptr);

    // Reads the names into the fields.
    void load();
    QStringList names() const;

  signals:
    // OK saved the names.
    void namesSaved(const QStringList& names);

  private:
    void okClick();

    QString m_settingsPath;
    QList<QLineEdit*> m_fields;
};

} // namespace cross
