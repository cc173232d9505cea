/*
 * Keeps the run's display state in one object: the known displays (rebuilt or given), a restored
 * entry's displays, and the settled serials with their sync master. It also keeps the family and
 * animation catalog that follow from those serials. `settle` and `chooseFamily` both go through
 * `setFamily`, which replaces the catalog and emits `changed`. `reread` prunes the settled serials
 * against the known list and reloads the catalog. The restored list stays in force until
 * `newProgram` clears it.
 */
#include "send/RunDisplays.h"

#include "link/Serial.h"
#include "programs/ProgramCodes.h"
#include "render/RenderModels.h"

namespace cross {

RunDisplays::RunDisplays(QObject* parent)
    : QObject(parent), m_catalog(CurrentAnimationCatalog(std::nullopt, false)) {}

QList<KnownDisplay> RunDisplays::known() const {
    // A given list that is empty still has a value, so it yields no displays rather than a
    // rebuild.
    if (!m_given)
        return RebuildKnownDisplays();
    QList<KnownDisplay> given;
    for (const QString& s : *m_given)
        given.append({s, QString(), IsDisplaySerial(s), true});
    return given;
}

void RunDisplays::giveDisplays(const QStringList& serials) {
    m_given = serials;
}

void RunDisplays::restoreEntry(const QStringList& serials) {
    m_restored = serials;
}

void RunDisplays::newProgram() {
    m_restored.reset();
}

QList<KnownDisplay> RunDisplays::offered() const {
    const QList<KnownDisplay> known = this->known();
    if (!m_restored)
        return known;
    QList<KnownDisplay> out;
    // Keeps the restored entry's order, and a serial the known list lacks still appears, with no
    // file. When several known displays match, the last one's file wins.
    for (const QString& serial : *m_restored) {
        KnownDisplay d{serial, QString(), IsDisplaySerial(serial), true};
        for (const KnownDisplay& k : known)
            if (k.serial == serial)
                d.file = k.file;
        out.append(d);
    }
    return out;
}

void RunDisplays::settle(const QStringList& serials, const QString& syncMaster,
                         bool fromSelection) {
    m_serials = serials;
    m_syncMaster = syncMaster;
    m_chosen = m_chosen || fromSelection;
    int family = -1;
    bool fp = false;
    // The family is that of the last serial, while `fp` records whether any serial was FP. An FP
    // display followed by another family's gives that other family with `fp` true. With no serials
    // the family stays -1 and `setFamily` changes nothing.
    for (const QString& s : serials) {
        family = FamilyOfSerial(s);
        fp = fp || family == kFpFamily;
    }
    setFamily(family, fp);
}

void RunDisplays::chooseFamily(int family) {
    setFamily(family, family == kFpFamily);
}

void RunDisplays::setFamily(int family, bool fpAmong) {
    if (family < 0)
        return;
    m_family = family;
    m_fpAmong = fpAmong;
    m_catalog = CurrentAnimationCatalog(family, fpAmong);
    emit changed();
}

void RunDisplays::reread() {
    QStringList stillKnown;
    const QList<KnownDisplay> known = this->known();
    for (const QString& s : m_serials)
        for (const KnownDisplay& k : known)
            if (k.serial == s && k.usable)
                stillKnown << s;
    // The serials are replaced only when one was dropped. A run left with none is no longer
    // chosen, and a master that was dropped is cleared. The catalog is reread and `changed`
    // emitted in every case.
    if (stillKnown != m_serials) {
        m_serials = stillKnown;
        m_chosen = m_chosen && !m_serials.isEmpty();
        if (!m_serials.contains(m_syncMaster))
            m_syncMaster.clear();
    }
    if (m_family >= 0)
        m_catalog = CurrentAnimationCatalog(m_family, m_fpAmong);
    else
        m_catalog = CurrentAnimationCatalog(std::nullopt, false);
    emit changed();
}

void RunDisplays::renameAnimations(const QStringList& names) {
    m_catalog.names = names;
    emit changed();
}

int RunDisplays::textWidthLimit() const {
    if (m_family < 0)
        return TextWidthLimit({});
    // When an FP display was settled with another family's, both families are passed: last family
    // f with an FP among them gives {kFpFamily, f}.
    return TextWidthLimit(m_fpAmong && m_family != kFpFamily ? QList<int>{kFpFamily, m_family}
                                                             : QList<int>{m_family});
}

} // namespace cross
