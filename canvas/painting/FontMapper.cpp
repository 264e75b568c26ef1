#include "canvas/painting/FontMapper.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace canvas {

namespace {

// The family of the configuration's best match for upright text in family,
// from the same request that Qt sorts its fallbacks by; empty where there
// is none.
QString BestMatchOf(const QString& family) {
  FcPattern* request = FcPatternCreate();
  if (request == nullptr) {
    return {};
  }
  const QByteArray name = family.toUtf8();
  FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  FcPatternAddInteger(request, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, request, FcMatchPattern);
  FcDefaultSubstitute(request);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, request, &result);
  FcPatternDestroy(request);
  if (match == nullptr) {
    return {};
  }
  QString best;
  FcChar8* matched = nullptr;
  if (FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch) {
    best = QString::fromUtf8(reinterpret_cast<const char*>(matched));
  }
  FcPatternDestroy(match);
  return best;
}

// A family name without the foundry that Qt's spelling "Family [foundry]"
// adds, case folded. Qt lists a family that several foundries make once for
// each, so spelt.
QString FamilyPart(const QString& name) {
  const qsizetype foundry = name.endsWith(u']') ? name.lastIndexOf(QStringLiteral(" [")) : -1;
  return (foundry < 0 ? name : name.left(foundry)).toCaseFolded();
}

QSet<QString> InstalledFamilies() {
  QSet<QString> families;
  for (const QString& listed : QFontDatabase::families()) {
    families.insert(FamilyPart(listed));
  }
  return families;
}

QString LookUp(const QString& family) {
  const QSet<QString> installed = InstalledFamilies();
  if (family.isEmpty() || installed.contains(FamilyPart(family))) {
    return family;
  }
  const QString best = BestMatchOf(family);
  return !best.isEmpty() && installed.contains(FamilyPart(best)) ? best : family;
}

} // namespace

QString FontMapper::InstalledFamily(const QString& family) {
  static std::mutex mutex;
  static QHash<QString, QString> known;
  {
    std::lock_guard lock(mutex);
    if (const auto found = known.constFind(family); found != known.constEnd()) {
      return *found;
    }
  }
  const QString installed = LookUp(family);
  std::lock_guard lock(mutex);
  known.insert(family, installed);
  return installed;
}

} // namespace canvas
