#include "gui/CalibrationWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <map>

#include "calibration/CalibrateRun.h"
#include "calibration/CalibrationRunFile.h"
#include "calibration/CalibrationSheetFile.h"
#include "common/QuietHost.h"
#include "common/Text.h"
#include "model/AquireScreen.h"
#include "model/Configuration.h"
#include "model/Program.h"
#include "station/StationFiles.h"

namespace tavo {
namespace {

enum Column { kRow, kRb, kRa, kConcentration, kExclude, kExcludeTau, kColumns };

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string S(const QString& text) {
    return Trim(text.toStdString());
}

QString Reading(const std::optional<double>& value) {
    return value ? QString::number(*value, 'f', 4) : QString("-");
}

// The text of a sheet row's second field: what the analyst types in the concentration column.
std::string ConcentrationText(const SheetStandard& s) {
    if (s.blank) return "blank";
    if (s.dilution) return "dilution = " + SheetNumber(*s.dilution);
    return s.concentration ? SheetNumber(*s.concentration) : std::string();
}

}  // namespace

CalibrationWindow::CalibrationWindow(Program& program, const std::string& procNumber, QWidget* parent)
    : QWidget(parent), m_program(program), m_proc(ProcNumberText(procNumber)) {
    setObjectName("frmCalibration");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Q("Calibration of CAL run " + m_proc));
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    layout->addWidget(m_title);
    auto* primary = new QFormLayout;
    for (const auto& [key, label] : std::vector<std::pair<std::string, std::string>>{
             {"a664", "A664"},
             {"a750", "A750 (baseline)"},
             {"a647", "A647 (trichromatic check)"},
             {"a630", "A630 (trichromatic check)"},
             {"path_cm", "Path length (cm)"},
             {"coefficient", "Extinction coefficient (L/g/cm)"},
             {"bandwidth_nm", "Bandwidth (nm)"},
             {"date", "Date (yyyy-mm-dd)"}}) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(Q(key));
        primary->addRow(Q(label), edit);
        m_keys.emplace_back(key, edit);
    }
    layout->addLayout(primary);
    m_rows = new QTableWidget(0, kColumns, this);
    m_rows->setObjectName("rows");
    m_rows->setHorizontalHeaderLabels(
        {"Row", "Rb", "Ra", "Concentration (ug/L), dilution = D or blank", "Exclude: why", "Exclude from tau: why"});
    m_rows->horizontalHeader()->setStretchLastSection(true);
    m_rows->verticalHeader()->hide();
    layout->addWidget(m_rows, 1);
    auto* buttons = new QHBoxLayout;
    m_estimator = new QComboBox(this);
    m_estimator->setObjectName("estimator");
    for (const Estimator e : {Estimator::Origin, Estimator::Mean, Estimator::Intercept})
        m_estimator->addItem(Q(EstimatorTitle(e)), Q(EstimatorWord(e)));
    m_estimator->setCurrentIndex(
        m_estimator->findData(Q(EstimatorWord(LoadCalibrationConfig(program.files).settings.estimator))));
    buttons->addWidget(new QLabel("F by", this));
    buttons->addWidget(m_estimator);
    auto* save = new QPushButton("&Save sheet", this);
    save->setObjectName("save");
    auto* compute = new QPushButton("&Compute", this);
    compute->setObjectName("compute");
    m_accept = new QPushButton("&Accept F and tau", this);
    m_accept->setObjectName("accept");
    m_accept->setEnabled(false);
    auto* close = new QPushButton("C&lose", this);
    close->setObjectName("close");
    for (QPushButton* b : {save, compute, m_accept, close}) buttons->addWidget(b);
    layout->addLayout(buttons);
    m_result = new QPlainTextEdit(this);
    m_result->setObjectName("result");
    m_result->setReadOnly(true);
    m_result->setMinimumHeight(160);
    layout->addWidget(m_result);
    connect(save, &QPushButton::clicked, this, [this] {
        if (SaveSheet()) m_result->setPlainText(Q("Saved " + m_program.files.NativePath(m_sheetPath)));
    });
    connect(compute, &QPushButton::clicked, this, [this] { Compute(false); });
    connect(m_accept, &QPushButton::clicked, this, [this] { Compute(true); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A changed sheet must be computed again before it can be accepted.
    const auto changed = [this] { m_accept->setEnabled(false); };
    for (auto& [key, edit] : m_keys) connect(edit, &QLineEdit::textEdited, this, changed);
    connect(m_rows, &QTableWidget::itemChanged, this, changed);
    connect(m_estimator, &QComboBox::currentIndexChanged, this, changed);
    resize(820, 720);
    Load();
}

void CalibrationWindow::Load() {
    CalibrateRequest request;
    request.procNumber = m_proc;
    m_sheetPath = CalibrationSheetPathOf(m_program, request);
    const RunRead read = ReadCalibrationRun(m_program.files, m_program.shared.DataPath, m_proc);
    if (!read.run) {
        m_title->setText(Q(read.error));
        return;
    }
    m_run = *read.run;
    m_title->setText(Q("CAL run " + m_proc + ": " + m_run.lineStation + ", " + m_run.fluorometer + ", blank " +
                       (m_run.beginBlank ? SheetNumber(*m_run.beginBlank) : std::string("none")) + ". Sheet " +
                       m_program.files.NativePath(m_sheetPath)));
    CalibrationSheet sheet;
    const SheetParse parse = LoadCalibrationSheet(m_program.files, m_sheetPath);
    if (parse.sheet) sheet = *parse.sheet;
    else if (m_program.files.FileExists(m_sheetPath)) m_result->setPlainText(Q(parse.error));
    const std::map<std::string, std::string> values = {
        {"a664", sheet.a664 ? SheetNumber(*sheet.a664) : ""},
        {"a750", sheet.a750 ? SheetNumber(*sheet.a750) : ""},
        {"a647", sheet.a647 ? SheetNumber(*sheet.a647) : ""},
        {"a630", sheet.a630 ? SheetNumber(*sheet.a630) : ""},
        {"path_cm", SheetNumber(sheet.pathCm)},
        {"coefficient", SheetNumber(sheet.coefficient)},
        {"bandwidth_nm", sheet.bandwidthNm ? SheetNumber(*sheet.bandwidthNm) : ""},
        {"date", sheet.date}};
    for (auto& [key, edit] : m_keys) edit->setText(Q(values.at(key)));
    std::map<int, SheetStandard> byRow;
    for (const SheetStandard& s : sheet.standards) byRow[s.row] = s;
    const QSignalBlocker quiet(m_rows);
    m_rows->setRowCount(static_cast<int>(m_run.rows.size()));
    for (int i = 0; i < m_rows->rowCount(); ++i) {
        const RunReading& r = m_run.rows[static_cast<std::size_t>(i)];
        const SheetStandard s = byRow.count(r.row) ? byRow[r.row] : SheetStandard{};
        const QString texts[kColumns] = {QString::number(r.row), Reading(r.rb), Reading(r.ra),
                                         Q(ConcentrationText(s)), Q(s.excluded), Q(s.excludedTau)};
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            if (c < kConcentration) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_rows->setItem(i, c, item);
        }
    }
    m_rows->resizeColumnsToContents();
}

std::vector<std::string> CalibrationWindow::SheetLines() const {
    std::vector<std::string> lines = {"# TAvo calibration sheet of CAL run " + m_proc + ", from its window"};
    for (const auto& [key, edit] : m_keys)
        if (!S(edit->text()).empty()) lines.push_back(key + " = " + S(edit->text()));
    for (int i = 0; i < m_rows->rowCount(); ++i) {
        const auto cell = [&](int c) { return m_rows->item(i, c) ? S(m_rows->item(i, c)->text()) : std::string(); };
        std::string line = cell(kRow) + ", " + cell(kConcentration);
        if (!cell(kExclude).empty()) line += ", exclude = " + ReplaceAll(cell(kExclude), ",", ";");
        if (!cell(kExcludeTau).empty()) line += ", exclude tau = " + ReplaceAll(cell(kExcludeTau), ",", ";");
        lines.push_back(line);
    }
    return lines;
}

QString CalibrationWindow::ResultText() const {
    return m_result->toPlainText();
}

// Through the parser, so that the window refuses what the command line refuses, in its words.
bool CalibrationWindow::SaveSheet() {
    const SheetParse parse = ParseCalibrationSheet(SheetLines());
    if (!parse.sheet) {
        m_result->setPlainText(Q("The sheet is not saved: " + parse.error + "."));
        return false;
    }
    if (!SaveCalibrationSheet(m_program.files, m_sheetPath, *parse.sheet, m_proc)) {
        m_result->setPlainText(Q("The sheet cannot be written: " + m_program.files.NativePath(m_sheetPath)));
        return false;
    }
    return true;
}

void CalibrationWindow::Compute(bool accept) {
    if (!SaveSheet()) return;
    CalibrateRequest request;
    request.procNumber = m_proc;
    request.estimator = EstimatorNamed(S(m_estimator->currentData().toString()));
    request.accept = accept;
    const CalibrateOutcome outcome = CalibrateRun(m_program, request);
    QString text;
    for (const std::string& line : outcome.summary) text += Q(line) + "\n";
    if (!outcome.reportPath.empty()) text += Q("Report: " + m_program.files.NativePath(outcome.reportPath)) + "\n";
    if (!outcome.error.empty()) text += Q(outcome.error) + "\n";
    if (outcome.accepted) {
        // The station on screen computes with them from its next sample on; the next one shows them.
        Screen& screen = m_program.screens.frmAquire;
        for (const auto& [box, value] : {std::pair{3, outcome.result->configF}, std::pair{4, outcome.result->configTau}})
            if (Control* control = screen.Find("txtStaInfo", box)) {
                control->text = value;
                screen.Touch(*control);
            }
        m_program.host.Refresh();
        text += Q("Accepted: tavo.cfg F = " + outcome.result->configF + ", tau = " + outcome.result->configTau +
                  "; the copy before is " + m_program.files.NativePath(kConfigurationHistoryPrefix) + m_proc);
    } else if (!accept) {
        text += outcome.done ? "Not accepted yet: tavo.cfg is unchanged." : "";
    }
    m_result->setPlainText(text);
    m_accept->setEnabled(!accept && outcome.done);
}

void OpenCalibrationWindow(Program& program, const std::string& procNumber) {
    const QString name = Q("frmCalibration" + ProcNumberText(procNumber));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->property("calibrationRun").toString() == name && top->isVisible()) {
            top->raise();
            top->activateWindow();
            return;
        }
    auto* window = new CalibrationWindow(program, procNumber);
    window->setProperty("calibrationRun", name);
    window->show();
}

int RunCalibrationWindow(int& argc, char** argv, const PathMapper& mapper, const std::string& procNumber) {
    QApplication application(argc, argv);
    QuietHost host;
    Program program(host, TextFiles(mapper));
    std::string why;
    const auto lines = program.files.ReadLines(kConfigurationPath, &why);
    if (!lines) {
        std::fprintf(stderr, "tavo: %s cannot be read: the cruise and its data folder come from it\n",
                     program.files.NativePath(kConfigurationPath).c_str());
        return 1;
    }
    for (std::size_t i = 0; i < lines->size() && i < program.configuration.lines.size(); ++i)
        program.configuration.lines[i] = (*lines)[i];
    program.shared.CruiseCode = ConfigValue(program.configuration, 0, 30);
    program.shared.DataPath = WithBackslash(ConfigValue(program.configuration, 3, 30));
    program.shared.BackupDir = WithBackslash(ConfigValue(program.configuration, 5, 30));
    CalibrationWindow window(program, procNumber);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    return application.exec();
}

}  // namespace tavo
