#pragma once
// The tool shell: what the authoring tools (Archivist, AlphaPair, BlockTuner) need of the host,
// in one include. Texts given to and taken from the shell are code page 932 bytes, paths are
// engine paths ("Z:\..."), as everywhere above platform/; the shell converts at its edge.
//
//   #include "platform/toolshell/ToolShell.h"
//
//   // Paths on the command line are relative to the working folder.
//   std::string folder;
//   if (!ToolArgumentToEnginePath(argv[1], folder)) ...
//
//   // Message boxes without owner window; on stderr when there is no display.
//   ShowToolMessage("...", "エラー", QMessageBoxKind::Warning);
//
//   // Our own picker; name filters match without regard to case ("*.bmp" finds "DOOR.BMP").
//   CToolPickRequest pick;
//   pick.kind = QToolPickKind::OpenFile;
//   pick.title = "...";
//   pick.filters = {{"BMP", "*.bmp"}};
//   std::string chosen;
//   if (PickToolPath(pick, chosen)) ...
//
//   // A window and its frame loop: body draws the content with the widgets of CToolUi (an
//   // immediate-mode facade over Dear ImGui, IPA P Gothic with the Japanese ranges) and
//   // returns false to end the loop. Run returns when body does, or on the close box or Ctrl-C.
//   CToolWindow window({"BlockTuner", 592, 403});
//   window.Run([&](CToolUi& ui) {
//       ui.Text("ボールの個数", kToolRed, true);
//       ui.SetNextWidth(40);
//       ui.EditText("##edBallCount", ballCount, 2);
//       return !ui.Button("閉じる");
//   });
//
//   // A busy job keeps its window alive between steps: Pump serves the pending input and
//   // repaints, then returns at once (false once the window was asked to close).
//   while (working) { step(); window.Pump(draw); }
#include "platform/toolshell/ToolArguments.h"
#include "platform/toolshell/ToolInterrupt.h"
#include "platform/toolshell/ToolMessage.h"
#include "platform/toolshell/ToolPicker.h"
#include "platform/toolshell/ToolUi.h"
#include "platform/toolshell/ToolWindow.h"
