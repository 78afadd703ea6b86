#include "forms/frmMain.h"

#include "forms/windows.h"
#include "runtime/form.h"
#include "runtime/program.h"

#include <string_view>

namespace forms {

using namespace design;

namespace {

constexpr std::string_view cboArea = control(frmMainControls, "cboArea", ComboBox);
constexpr std::string_view cboVolume = control(frmMainControls, "cboVolume", ComboBox);
constexpr std::string_view cmdExit = control(frmMainControls, "cmdExit", CommandButton);

class MainForm : public runtime::Form {
public:
    explicit MainForm(Navigator &navigator)
        : Form(frmMain)
        , m_navigator(navigator) {}

protected:
    void bindHandlers() override {
        onClick(cboArea, [this] { cboArea_Click(); });
        onClick(cboVolume, [this] { cboVolume_Click(); });
        onClick(cmdExit, [] { runtime::End(); });
    }

    // Fills each selector with its calculator windows' items, in window order.
    void Form_Load() override {
        for (const std::string_view selector : {cboArea, cboVolume}) {
            for (const Calculator *calculator : calculators) {
                if (calculator->entry.selector == selector)
                    comboBox(selector).AddItem(calculator->entry.text);
            }
        }
    }

private:
    void cboArea_Click() { switchOnText(cboArea); }
    void cboVolume_Click() { switchOnText(cboVolume); }

    // Every test reads the selector's text afresh and compares it exactly, case included; the
    // tests of all the selector's calculators run, and at most one matches since a switch leaves
    // the text as it is.
    void switchOnText(std::string_view selector) {
        for (const Calculator *calculator : calculators) {
            if (calculator->entry.selector == selector &&
                comboBox(selector).Text() == calculator->entry.text)
                m_navigator.switchTo(*calculator);
        }
    }

    Navigator &m_navigator;
};

} // namespace

std::unique_ptr<runtime::Form> makeMain(Navigator &navigator) {
    return std::make_unique<MainForm>(navigator);
}

} // namespace forms
