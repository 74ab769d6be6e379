// The start pane's message box on a small screen: an output folder whose
// name is far longer than a line still gets a box inside the screen, which
// the user closes with a click on its button.
#include "BoxDriver.h"
#include "ControlsTestUtil.h"
#include "OutputWindow.h"
#include "RunTestUtil.h"
#include "StartWindow.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <string>

namespace {

TEST(StartBoxTest, ALongOutputFolderIsShownInsideTheScreen)
{
    runtest::UseStagedProgramFolder();
    mvtest::TempDir dir;
    mvtest::WriteFile(dir / "file", "x");
    const std::string head = dir / "file";
    std::string folder = head;
    while (folder.size() < 1500)
        folder += "/Holiday_Clips_" + std::to_string(folder.size());

    auto* frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(400, 120));
    auto* output = new OutputWindow;
    output->Create(frame, OutputWindow::ID_OUTPUT_WINDOW, new wxBitmap(260, 28), wxPoint(0, 70),
                   wxSize(260, 28));
    auto* start = new StartWindow(frame, 2153, new wxBitmap(136, 64), wxPoint(0, 0), wxSize(136, 64));
    ASSERT_TRUE(ctest::ShowAndWait(frame));
    output->SetOutputFolder(wxString::FromUTF8(folder));

    mvtest::BoxDriver driver(mvtest::BoxDriver::Answer::BY_CLICK);
    driver.SetLook([](wxMessageDialog&, GtkWidget*) { ctest::Screenshot("start-box-small-screen"); });
    start->RunConversion();
    ASSERT_EQ(driver.boxes().size(), 1u);
    const mvtest::BoxDriver::Box& box = driver.boxes()[0];
    EXPECT_TRUE(box.message.StartsWith("The output folder " + wxString::FromUTF8(head)));
    EXPECT_TRUE(box.message.EndsWith("The conversion was not started."));
    EXPECT_FALSE(box.screen.IsEmpty());
    EXPECT_TRUE(box.screen.Contains(box.place))
        << "box " << box.place.x << "," << box.place.y << " " << box.place.width << "x" << box.place.height
        << " on a screen of " << box.screen.width << "x" << box.screen.height;
    frame->Destroy();
    runtest::Pump(20);
}

}  // namespace
