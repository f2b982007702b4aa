// Menus under test: an application with its services, a form handler with
// one form on its stack that records the commands it receives, the form's
// menu handler, an in-memory resource source for "vMNU" and string
// resources, and blobs of given sizes in the global blob table (the menus
// size their rows, frames and buttons from them).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KOR/vx_blob.h"
#include "KOR/vx_byte_writer.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/menus/vxf_menu_handler.h"
#include "support/vx_test_resource_source.h"

class CVXFResourceManager;

// A form that takes no resource and keeps every command it is sent.
class VXTestMenuForm : public CVXFForm {
 public:
  VXStatus load(UInt16 formId, UInt32) override {
    m_formId = formId;
    return vxErrNone;
  }
  Int16 onCommand(const VXFCommandEvent* event) override {
    m_commands.push_back(*event);
    if (m_onCommand) m_onCommand(*event);
    return vxfHandled;
  }
  std::vector<VXFCommandEvent> m_commands;
  // What the form does besides keeping the command (open a screen ...).
  std::function<void(const VXFCommandEvent&)> m_onCommand;
};

// One item of the list-shaped vMNU kinds 1, 2 and 4.
struct VXTestMenuItem {
  UInt16 id;
  UInt16 stringId;
  UInt16 flags;
  UInt16 imageA;
  UInt16 imageB;
};

// The common header of kinds 1, 2 and 4, with every image "none".
struct VXTestMenuList {
  UInt8 kind = 4;
  UInt8 anchorBits = 0;
  UInt8 alpha[3] = {255, 255, 128};
  UInt8 rgb[3][3] = {{0, 0, 64}, {0, 128, 255}, {128, 128, 128}};
  UInt16 fontId = 0xFFFF;
  UInt8 textAlpha = 255;
  UInt16 disabledFontId = 0xFFFF;
  UInt8 disabledTextAlpha = 128;
  UInt16 frame[8] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  UInt8 frameAlpha = 255;
  UInt16 arrows[2] = {0xFFFF, 0xFFFF};
  std::vector<VXTestMenuItem> items;

  std::vector<UInt8> bytes() const;
};

// One button of the quick menu (vMNU kind 0); undefined while its text id
// or id is 0xFFFF.
struct VXTestQuickButton {
  UInt16 textId = 0xFFFF;
  UInt16 id = 0xFFFF;
  UInt8 flags = 0;
  UInt16 pressedImage = 0xFFFF;
  UInt8 pressedAlpha = 255;
  UInt16 image = 0xFFFF;
  UInt8 alpha = 255;
};
std::vector<UInt8> vxTestQuickMenu(UInt8 anchorBits, UInt16 fontId, const VXTestQuickButton& b0,
                                   const VXTestQuickButton& b1);

class VXFMenuTest : public ::testing::Test {
 protected:
  static constexpr Int16 kScreenWidth = 1024;
  static constexpr Int16 kScreenHeight = 768;
  static constexpr UInt16 kFormId = 1000;

  void SetUp() override;
  void TearDown() override;

  // A blob of that size under the global id.
  void addBlob(UInt16 id, Int16 width, Int16 height);
  void putMenu(UInt16 id, const std::vector<UInt8>& bytes) { m_source->put(vxFourCC("vMNU"), id, bytes); }
  void putString(UInt16 id, const std::string& text) { m_source->putText(vxFourCC("vSTR"), id, text); }
  // Sets the frame delta the menus' animations read.
  void setFrameDelta(UInt32 hundredths);

  CVXFApplication* m_app = nullptr;
  CVXFFormHandler* m_formHandler = nullptr;
  VXTestMenuForm* m_form = nullptr;
  CVXFMenuHandler* m_handler = nullptr;  // owned by the form
  VXTestResourceSource* m_source = nullptr;  // owned by the resource manager

 private:
  std::vector<std::unique_ptr<VXBlob>> m_blobs;
};
