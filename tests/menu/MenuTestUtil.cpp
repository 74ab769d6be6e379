/*
 * Drives real toolkit menus for the tests. A Script is a one-shot timer that walks its steps one
 * shot at a time: Then steps run after a delay, and When steps run once their condition holds,
 * checked every 10 ms up to the hang ceiling. The conditions (MenuShown, ItemLit, PopupItemLit,
 * MenusClosed) read the bar's tracked title and the GTK widgets behind it. ClickTitle arms the
 * script before clicking a title for real, so later steps fire from inside the menu's own loop.
 * AddPick and Choose append the Down and Return key steps. A failed script keeps closing menus and
 * message boxes until none remain.
 */
#include "MenuTestUtil.h"

#include "Await.h"
#include "ControlsTestUtil.h"
#include "RkMenuBar.h"
#include "RkMenuButton.h"

#include <wx/menu.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>

// Passed to posix_spawnp so the screenshot process inherits the test's environment.
extern char** environ;

namespace menutest {

namespace {
// How often a waiting step looks again.
constexpr int kPollMs = 10;
}  // namespace

namespace {
// What the bars show: for a failure's message.
std::string OpenMenuState()
{
    // Null when no bar tracks an open menu.
    RkMenuBar* bar = RkMenuBar::GetTrackedBar();
    if (!bar)
        return "no menu open";
    std::string state = "the menu of title " + std::to_string(RkMenuBar::GetCurrentTitleId());
    RkMenuButton* title = TitleOf(bar, RkMenuBar::GetCurrentTitleId());
    wxMenu* menu = title ? title->GetMenu() : nullptr;
    // m_menu is the GTK widget behind the wxMenu; without it nothing can be asked about mapping or
    // selection.
    if (!menu || !menu->m_menu)
        return state + " tracked, without a toolkit menu";
    state += gtk_widget_get_mapped(menu->m_menu) ? " mapped" : " not mapped";
    state += ctest::WidgetOnScreen(menu->m_menu) ? " and on screen" : ", not on screen";
    GtkWidget* lit = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu->m_menu));
    // The label is named by matching each wx item's GTK widget against the shell's selected item.
    for (wxMenuItem* item : menu->GetMenuItems())
        if (lit && item->GetMenuItem() == lit)
            state += ", \"" + item->GetItemLabelText().ToStdString() + "\" lit";
    return state;
}
}  // namespace

void Script::Then(int delayMs, std::function<void()> step)
{
    // With no ready predicate, Notify runs this step as soon as its timer fires, delayMs after the
    // step before it was armed.
    m_steps.push_back({delayMs, {}, std::move(step), {}});
}

void Script::When(const std::string& what, std::function<bool()> ready,
                  std::function<void()> step)
{
    // A delay of 0 means the first look comes at once, and then one every kPollMs.
    m_steps.push_back({0, std::move(ready), std::move(step), what});
}

void Script::Run()
{
    // Only the position and the failure are reset; the steps are kept, so a rerun replays them
    // all.
    m_next = 0;
    m_failure.clear();
    Arm();
}

void Script::Arm()
{
    // The hang ceiling counts from here, so a Then step's delay also counts towards it.
    m_since = std::chrono::steady_clock::now();
    // A negative delay is clamped to 0. Past the last step no timer is started, and Done() holds.
    if (m_next < m_steps.size())
        StartOnce(std::max(m_steps[m_next].delayMs, 0));
}

void Script::Notify()
{
    // Every look is a one-shot timer of its own: a step that blocks in a
    // loop (a menu, a dialog) does not stop the next one from firing there.
    if (Failed()) {
        // Until the menus and message boxes the failed script left are gone:
        // their loops would hold the test for ever.
        const bool box = ctest::CloseShownMessageBox();
        // Re-arms while a menu is still open, or while a box was closed on this look, because
        // another may follow. The first look that finds neither lets the timer stop.
        if (!MenusClosed() || box) {
            CloseOpenMenus();
            StartOnce(kPollMs);
        }
        return;
    }
    if (m_next >= m_steps.size())
        return;
    const Step& step = m_steps[m_next];
    // A step without a predicate never waits.
    if (step.ready && !step.ready()) {
        const auto waited = std::chrono::steady_clock::now() - m_since;
        if (waited < mvtest::Await::kHangCeiling) {
            StartOnce(kPollMs);
            return;
        }
        // Steps are numbered from 1 in the message, so m_next 0 reads as "step 1".
        m_failure = "step " + std::to_string(m_next + 1) + " waited " +
                    std::to_string(mvtest::Await::kHangCeiling.count()) + " s in vain for " + step.what + " (" +
                    OpenMenuState() + ")";
        // Jumping to the end makes Done() true, so callers waiting on Done() stop. Failed() sends
        // every later shot into the clean-up branch above.
        m_next = m_steps.size();
        CloseOpenMenus();
        StartOnce(kPollMs);
        return;
    }
    // Advance first: a step may block in a menu loop of its own.
    const std::function<void()> action = step.action;
    ++m_next;
    Arm();
    if (action)
        action();
}

void MovePointerTo(wxWindow* win, const wxPoint& clientPt)
{
    ctest::SyncWithServer();
    wxUIActionSimulator sim;
    // The simulator moves the pointer in screen coordinates, so the client point is converted
    // first.
    sim.MouseMove(win->ClientToScreen(clientPt));
}

void PressKey(int keyCode)
{
    ctest::SyncWithServer();
    wxUIActionSimulator sim;
    // A plain key press, with no modifier.
    sim.Char(keyCode);
}

namespace {
// Screenshot processes that are still unreaped; WaitForScreenshots reaps and clears them.
std::vector<pid_t> g_shots;

wxMenu* OpenMenuOf(RkMenuBar* bar, int titleId)
{
    // Only this bar's menu, opened under titleId, counts; a menu of another title or another bar
    // gives null.
    if (RkMenuBar::GetTrackedBar() != bar || RkMenuBar::GetCurrentTitleId() != titleId)
        return nullptr;
    RkMenuButton* title = TitleOf(bar, titleId);
    return title ? title->GetMenu() : nullptr;
}

// The item the n-th Down press lights.
wxMenuItem* NthItem(wxMenu* menu, int n)
{
    // n counts down on the items the keys can reach. In a menu of "Add Files", "Add Folder", a
    // separator and "File Information", n = 3 returns "File Information". With n <= 0 no count
    // reaches zero, so the result is null.
    for (wxMenuItem* item : menu->GetMenuItems())
        if (!item->IsSeparator() && item->IsEnabled() && --n == 0)
            return item;
    return nullptr;
}
}  // namespace

void ScreenshotLater(const std::string& name)
{
    const char* dir = std::getenv("MV_SCREENSHOT_DIR");
    // With the variable unset or empty no process is started.
    if (!dir || !*dir)
        return;
    const std::string file = std::string(dir) + "/" + name + ".png";
    char* argv[] = {const_cast<char*>("import"), const_cast<char*>("-window"),
                    const_cast<char*>("root"), const_cast<char*>(file.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH. If the spawn fails, nothing is recorded and no file is written.
    if (posix_spawnp(&pid, "import", nullptr, nullptr, argv, environ) == 0)
        g_shots.push_back(pid);
}

void WaitForScreenshots()
{
    for (pid_t pid : g_shots) {
        int status = 0;
        // WNOHANG only polls. Pumping events in between keeps the GUI drawing while the child
        // captures it. The loop also ends if waitpid fails.
        while (waitpid(pid, &status, WNOHANG) == 0)
            ctest::Pump(20);
    }
    g_shots.clear();
}

RkMenuButton* TitleOf(RkMenuBar* bar, int id)
{
    // A linear search by window id; null when no title has that id.
    for (RkMenuButton* title : bar->GetTitles())
        if (title->GetId() == id)
            return title;
    return nullptr;
}

std::function<bool()> MenuShown(RkMenuBar* bar, int titleId)
{
    return [bar, titleId] {
        wxMenu* menu = OpenMenuOf(bar, titleId);
        // The bar must track this title's menu, and its widget must be on screen, not merely
        // created.
        return menu && ctest::WidgetOnScreen(menu->m_menu);
    };
}

std::function<bool()> ItemLit(RkMenuBar* bar, int titleId, int n)
{
    return [bar, titleId, n] {
        wxMenu* menu = OpenMenuOf(bar, titleId);
        if (!menu || !menu->m_menu)
            return false;
        wxMenuItem* wanted = NthItem(menu, n);
        return wanted &&
               gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu->m_menu)) == wanted->GetMenuItem();
    };
}

GtkWidget* ShownPopupMenu()
{
    GtkWidget* shown = nullptr;
    // The toolkit list is freed below. Each pop-up menu is the child of its own toplevel window,
    // and the first one on screen is taken.
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w && !shown; w = w->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
        if (child && GTK_IS_MENU(child) && ctest::WidgetOnScreen(child))
            shown = child;
    }
    g_list_free(windows);
    return shown;
}

std::function<bool()> PopupItemLit(int n)
{
    return [n] {
        GtkWidget* menu = ShownPopupMenu();
        if (!menu)
            return false;
        GtkWidget* lit = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu));
        // k counts the items the keys can reach. At the n-th one it becomes -1 if that item is lit
        // and -2 if not. With fewer than n such items k stays positive and the result is false.
        // For n = 2 over [A, separator, B], k is 2 at B.
        int k = 0;
        GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
        for (GList* i = items; i; i = i->next) {
            GtkWidget* item = GTK_WIDGET(i->data);
            if (GTK_IS_SEPARATOR_MENU_ITEM(item) || !gtk_widget_get_visible(item) ||
                !gtk_widget_is_sensitive(item))
                continue;
            if (++k == n) {
                k = item == lit ? -1 : -2;
                break;
            }
        }
        g_list_free(items);
        return k == -1;
    };
}

bool MenusClosed()
{
    // Both the bar's tracking and the server's view must agree that nothing is open.
    return RkMenuBar::GetTrackedBar() == nullptr && !ShownPopupMenu();
}

void CloseOpenMenus()
{
    // Pops down the tracked title's menu first, then any other pop-up still on screen.
    if (RkMenuBar* bar = RkMenuBar::GetTrackedBar()) {
        RkMenuButton* title = TitleOf(bar, RkMenuBar::GetCurrentTitleId());
        if (title && title->GetMenu() && title->GetMenu()->m_menu)
            gtk_menu_popdown(GTK_MENU(title->GetMenu()->m_menu));
    }
    if (GtkWidget* menu = ShownPopupMenu())
        gtk_menu_popdown(GTK_MENU(menu));
}

namespace {
// Down to the n-th item, each press once the item before it is seen lit,
// and Return as soon as the last one is.
void AddKeysTo(Script& script, int n, const std::string& menu,
               const std::function<std::function<bool()>(int)>& lit)
{
    // For n = 2 this adds four steps: Down, wait for item 1 lit, Down, wait for item 2 lit and
    // then press Return.
    for (int k = 1; k <= n; ++k) {
        script.Then(0, [] { PressKey(WXK_DOWN); });
        std::function<void()> then;
        if (k == n)
            then = [] { PressKey(WXK_RETURN); };
        script.When("item " + std::to_string(k) + " of " + menu + " lit", lit(k), then);
    }
}
}  // namespace

void AddPick(Script& script, RkMenuBar* bar, int titleId, int n)
{
    AddKeysTo(script, n, "title " + std::to_string(titleId),
              [bar, titleId](int k) { return ItemLit(bar, titleId, k); });
}

void AddPopupPick(Script& script, int n)
{
    AddKeysTo(script, n, "the pop-up menu", &PopupItemLit);
}

testing::AssertionResult ClickTitle(RkMenuBar* bar, int id, Script& script)
{
    RkMenuButton* title = TitleOf(bar, id);
    if (!title)
        return testing::AssertionFailure() << "no title " << id;
    // Appended after the caller's steps, so the click succeeds only once those steps have left the
    // menus closed.
    script.When("the menus to close", &MenusClosed);
    // Two clicks on one spot of a window in quick succession (by the
    // server's clock) make a double click, which the title does not take for
    // a press: each click lands a little beside the last.
    static bool beside = false;
    gint distance = 5;
    g_object_get(gtk_settings_get_default(), "gtk-double-click-distance", &distance, nullptr);
    beside = !beside;
    // The static flag alternates calls between x = 5 and x = 5 + distance + 2, capped at width -
    // 2. With distance 5 that is 12, which is 7 px from the previous click and beyond the
    // double-click distance.
    const int x = beside ? std::min(5 + distance + 2, title->GetSize().x - 2) : 5;
    ctest::MoveTo(title, wxPoint(x, 5));
    // Armed before the click, because after it the menu's loop holds control and only timer shots
    // get through.
    script.Run();
    ctest::SyncWithServer();
    wxUIActionSimulator sim;
    sim.MouseClick();
    // Await::Until returns false once it gives up. The message then carries whatever failure the
    // script recorded.
    if (!mvtest::Await::Until([&] { return script.Done() && MenusClosed(); }))
        return testing::AssertionFailure() << "the menu script did not end " << script.Failure();
    if (script.Failed())
        return testing::AssertionFailure() << "title " << id << ": " << script.Failure();
    return testing::AssertionSuccess();
}

testing::AssertionResult Choose(RkMenuBar* bar, int titleId, int n, const std::string& what,
                                std::function<bool()> ready, std::function<void()> afterwards)
{
    RkMenuButton* title = TitleOf(bar, titleId);
    wxMenu* menu = title ? title->GetMenu() : nullptr;
    // The expected item is resolved before clicking, so a missing title or item fails without
    // opening anything.
    wxMenuItem* wanted = menu ? NthItem(menu, n) : nullptr;
    if (!wanted)
        return testing::AssertionFailure() << "title " << titleId << " has no item " << n;
    // The items the menu runs, as the toolkit reports them.
    std::vector<int> ran;
    const auto record = [&ran](wxCommandEvent& event) {
        ran.push_back(event.GetId());
        event.Skip();
    };
    // Skip() lets each recorded command go on to its usual handlers.
    menu->Bind(wxEVT_MENU, record);
    Script script;
    script.When("the menu of title " + std::to_string(titleId) + " on screen",
                MenuShown(bar, titleId));
    AddPick(script, bar, titleId, n);
    if (ready)
        script.When(what, std::move(ready), std::move(afterwards));
    testing::AssertionResult result = ClickTitle(bar, titleId, script);
    // Unbound before returning, because the handler refers to the local vector.
    menu->Unbind(wxEVT_MENU, record);
    // Checked only after a successful click: exactly one command must have run, and it must be the
    // wanted one.
    if (result && ran != std::vector<int>{wanted->GetId()}) {
        result = testing::AssertionFailure() << "the menu of title " << titleId << " ran";
        for (int id : ran)
            result << " " << id;
        result << " (wanted " << wanted->GetId() << ")";
    }
    return result;
}

void WaitForQueuedCommands(RkMenuBar* bar)
{
    // Queued behind them on the same handler, so handled after them.
    auto reached = std::make_shared<bool>(false);
    // CallAfter queues behind the commands already on the bar's handler. The shared flag outlives
    // this call if Until gives up first.
    bar->GetEventHandler()->CallAfter([reached] { *reached = true; });
    mvtest::Await::Until([&] { return *reached; });
}

}  // namespace menutest
