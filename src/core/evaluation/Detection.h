// Automatic detection of exceedances, section by section, under one of seven rule
// sets (variants of TP Eben and RVS 11.06.62).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editstate/Bearbeitungsstand.h"
#include "evaluation/Abschnitte.h"
#include "evaluation/Exceedances.h"
#include "measurement/MessFahrtDaten.h"
#include "platform/Profile.h"
#include "platform/Prompts.h"
#include "settings/DetectionMode.h"

namespace rilvex {

// One point of a section, extended by what detection works out for it.
struct WERTEPAAR {
  MESSUNG point;
  int p = 0;      // mm
  int index = 0;  // in the section's point list
  int bin1 = 0;   // 1 m bin
  int bin2 = 0;   // 2 m bin
};
// Peak candidates; a value of 0 marks one deleted until the list is compacted.
using PeakList = std::vector<WERTEPAAR>;

struct DetectionRules {
  DetectionMode mode = kDefaultDetectionMode;
  double troughLimitMm = 0.5;
  int dipThreshold = 0;  // T2, 0.1 mm
  // For the page estimate of each new exceedance.
  int startStation = 0;
  int lengthScale = 400;
};

// Appends the exceedances of one evaluated section.
void DetectExceedances(const ABSCHNITT& section, const CMessFahrtDaten& drive,
                       const DetectionRules& rules, const ExcludedRanges& excluded,
                       ExceedanceList& list);

struct DetectionChoice {
  DetectionMode mode = kDefaultDetectionMode;
  std::string troughLimit = "0.5";
};
// The dialog "Automatische Erkennung", or the batch tool's options: nothing on cancel.
using DetectionChooser = std::function<std::optional<DetectionChoice>(const DetectionChoice&)>;

// The command "Automatische Erkennung": checks the sections, asks for the mode, keeps
// only the exceedances inside excluded ranges (not considered) and detects afresh in
// every evaluated section. False when it stopped before detecting.
bool DetectAll(CBearbeitungsstand& state, const CMessFahrtDaten& drive, ExceedanceList& list,
               const ExcludedRanges& excluded, Profile& profile, Prompts& prompts,
               const DetectionChooser& choose);

// What the exceedance list holds after a detection, for the status bar and the notes of
// the list: how many exceedances, how many not considered, in how many sections, and
// the sections (numbers from 1) with considered exceedances but no factor k or unit
// price, which get no deduction.
struct DetectionSummary {
  int exceedances = 0;
  int notConsidered = 0;
  int sections = 0;
  struct Section {
    int number = 0;
    int start = 0;  // dm
    int end = 0;
  };
  std::vector<Section> withoutPrice;
};
DetectionSummary SummariseExceedances(const CBearbeitungsstand& state, ExceedanceList& list);
// "Automatische Erkennung: 12 Überschreitungen in 3 Abschnitten." and the hint on the
// sections without k or price.
std::string DetectionSummaryText(const DetectionSummary& summary);
// The note of the exceedance list on those sections; empty when there are none.
std::string MissingPriceNote(const DetectionSummary& summary);

}  // namespace rilvex
