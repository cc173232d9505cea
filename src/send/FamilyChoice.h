#pragma once

#include <QList>
#include <QStringList>

namespace cross {

// The display family chooser (`TFormStyle`): the known displays, ticked one
// family at a time; the family of the ticked displays becomes the family
// given to new items.
class FamilyChoice {
  public:
    // The first 10 characters of each display file name; the first display
    // is ticked.
    explicit FamilyChoice(const QStringList& displays);

    const QStringList& serials() const { return m_serials; }
    bool ticked(int i) const { return m_ticked.value(i); }
    // -1 while no display is listed.
    int family() const { return m_family; }
    // Ticks every display of the family of display i and unticks the others.
    void tick(int i);

  private:
    QStringList m_serials;
    QList<bool> m_ticked;
    int m_family = -1;
};

} // namespace cross
