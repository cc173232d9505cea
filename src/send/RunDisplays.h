#pragma once

#include "link/KnownDisplays.h"
#include "render/AnimationCatalog.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace cross {

// The displays of the run, in one place: the known displays, the displays
// chosen for the run's sends with their synchronisation master, the
// displays a restored history entry offers, and what follows from the
// chosen ones: the family new items are made for and the animation catalog
// of that family.
class RunDisplays : public QObject {
    Q_OBJECT
  public:
    explicit RunDisplays(QObject* parent = nullptr);

    // `KnownDisplays`, rebuilt at each call from the "Regedit" folder, or
    // the displays given in its place (the command line's --serial).
    QList<KnownDisplay> known() const;
    void giveDisplays(const QStringList& serials);
    // The displays given, none when the known ones are used; `setGiven`
    // puts back what `given` returned.
    const std::optional<QStringList>& given() const { return m_given; }
    void setGiven(const std::optional<QStringList>& given) { m_given = given; }

    // `RestoredFromHistory`: a restored entry's displays are the ones the
    // selection lists, ticked, until a new program is started or opened.
    void restoreEntry(const QStringList& serials);
    void newProgram();
    bool restored() const { return m_restored.has_value(); }
    // What the display selection lists: the restored entry's displays (a
    // known one with its file, so its tick is remembered), else the known.
    QList<KnownDisplay> offered() const;

    // `DisplaysChosen`: the selection window chose the displays of the run.
    bool chosen() const { return m_chosen; }
    // The displays of the next sends are settled: `fromSelection` when the
    // selection window chose them; `syncMaster` empty when the displays
    // follow none.
    void settle(const QStringList& serials, const QString& syncMaster, bool fromSelection);
    // Only the family of new items, without displays (the family chooser).
    void chooseFamily(int family);

    const QStringList& serials() const { return m_serials; }
    const QString& syncMaster() const { return m_syncMaster; }
    // `CurrentFamily`: -1 until displays or a family are chosen.
    int family() const { return m_family; }
    // An FP display is among the chosen ones.
    bool fpAmong() const { return m_fpAmong; }
    // The animation catalog of the chosen family; the start-up catalog
    // (section `Animination`) before.
    const AnimationCatalog& catalog() const { return m_catalog; }
    // The naming window replaced the names of the animation list.
    void renameAnimations(const QStringList& names);
    // The known displays or the catalog's settings may have changed (the
    // Port window, an upgrade): a chosen display no longer known is dropped,
    // and the catalog is read again.
    void reread();
    // The widest single-line text for the chosen displays.
    int textWidthLimit() const;

  signals:
    // The family or the catalog changed.
    void changed();

  private:
    void setFamily(int family, bool fpAmong);

    std::optional<QStringList> m_given;
    std::optional<QStringList> m_restored;
    bool m_chosen = false;
    QStringList m_serials;
    QString m_syncMaster;
    int m_family = -1;
    bool m_fpAmong = false;
    AnimationCatalog m_catalog;
};

} // namespace cross
