// The language screen (form 1300): a list of the twelve languages the game
// speaks. A new choice becomes the current language at once; because the
// texts on screen keep the old one, the application then restarts, at once
// when no game is open, else after the player agrees in popup 1090.
#pragma once

#include "KOR/vx_types.h"
#include "game/screens/app_shoulder_form.h"

class CAppLanguageSettingsForm : public CAppShoulderForm {
 public:
  enum : UInt16 { kFormId = 1300, kLanguageCount = 12 };

  struct Language {
    UInt16 itemId;
    UInt16 nameString;
    UInt16 lcid;
  };
  // The rows of the list, in order.
  static const Language kLanguages[kLanguageCount];

  CAppLanguageSettingsForm();
  ~CAppLanguageSettingsForm() override;

  // Fills the list when loaded; 1 for every event.
  Int16 onFormEvent(const VXFFormEvent* event) override;
  // 1 applies the choice, 2 closes.
  Int16 onControl(const VXFGadgetEvent* event) override;

  // The twelve rows, the current language selected (row 0 for a language
  // not in the list): 1, or -50 without the list.
  Int16 fillLanguageList();
  // The selected row's language becomes the current one: 2, or -50.
  Int16 applyListLanguage();
  // The row of a language, 0 for one not in the list.
  static UInt16 rowOfLanguage(UInt16 lcid);

  UInt16 m_startLanguage = 0;

 private:
  Int16 apply();
};
