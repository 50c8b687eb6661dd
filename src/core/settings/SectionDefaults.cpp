/*
 * Cleans the three texts proposed for new sections and moves them between this struct and the
 * profile. Loading cleans what it reads; saving writes the fields as they stand, so edited texts
 * need Normalise before they are saved.
 */
#include "settings/SectionDefaults.h"

#include <cmath>

#include "text/Numbers.h"

namespace rilvex {

// Text without a number reads as 0 and so means no limit; "12.5" gives 125.
int SectionDefaults::LimitTenths() const {
  const double mm = ParseDecimal(limit);
  // Bounded before it becomes an int: a limit of a metre is no limit a drive can have.
  if (!(mm > 0.0) || mm > 1000.0) return 0;
  return static_cast<int>(std::lround(mm * 10.0));
}

void SectionDefaults::Normalise() {
  limit = NormaliseDecimalText(limit, 1);
  factorK = NormaliseDecimalText(factorK, 2);
  unitPrice = NormaliseDecimalText(unitPrice, 2);
}

void SectionDefaults::LoadProfile(const Profile& profile) {
  limit = profile.GetString(kSectionDefaultsSection, "Grenzwert", "");
  factorK = profile.GetString(kSectionDefaultsSection, "FaktorK", "");
  unitPrice = profile.GetString(kSectionDefaultsSection, "Einheitspreis", "");
  Normalise();
}

void SectionDefaults::SaveProfile(Profile& profile) const {
  profile.SetString(kSectionDefaultsSection, "Grenzwert", limit);
  profile.SetString(kSectionDefaultsSection, "FaktorK", factorK);
  profile.SetString(kSectionDefaultsSection, "Einheitspreis", unitPrice);
}

}  // namespace rilvex
