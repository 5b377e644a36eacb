// The base of the installer's windows: a skinned window whose skin settings
// come with it, with a drop shadow when its layout asks for one. Escape
// closes none of them.
#pragma once
#include <string>

#include "ui/window_impl_base.h"
#include "ui/wnd_shadow.h"

namespace SkinUI {

struct FrameSettings {
  SkinSource resourceKind = SkinSource::ZipResource;
  int resourceId = 147;
  std::wstring skinFolder;
  std::wstring skinFile;   // e.g. "MainWnd.xml"
  std::wstring className;  // the skin file's name without its extension
};

// The settings of a window of the embedded skin: the file, and the class
// named after it.
FrameSettings SkinWindowSettings(const std::wstring& skinFile);

class CSkinFrame : public WindowImplBase {
 public:
  CSkinFrame(IWindowSystemUI& system, FrameSettings settings) : WindowImplBase(system), settings_(std::move(settings)) {}
  ~CSkinFrame() override;

  std::wstring GetWindowClassName() const override { return settings_.className; }
  std::wstring GetSkinFolder() const override { return settings_.skinFolder; }
  std::wstring GetSkinFile() const override { return settings_.skinFile; }
  SkinSource GetResourceType() const override { return settings_.resourceKind; }
  int GetResourceID() const override { return settings_.resourceId; }

  // The shadow from the layout's "showshadow" and its settings.
  void InitWindow() override;
  MessageResult HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  // Escape is swallowed before anything sees it.
  MessageResult MessageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam, bool& handled) override;

  CWndShadow& Shadow() { return shadow_; }
  bool HasShadow() const { return shadowMade_; }

 protected:
  FrameSettings settings_;
  CWndShadow shadow_;
  bool shadowMade_ = false;
};

// "#26003B76": hexadecimal with an optional "#", read as the shadow reads
// colours (red in the lowest byte).
uint32_t ParseShadowColor(const std::wstring& text);

}  // namespace SkinUI
