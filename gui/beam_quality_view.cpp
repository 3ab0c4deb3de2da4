#include "beam_quality_view.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString Fixed(double value, int decimals) {
  return QString::number(value, 'f', decimals);
}

}  // namespace

QString QualityStatusLine(const lumora::BeamQuality& q) {
  return QCoreApplication::translate(
             "BeamQuality",
             "平均エネルギー %1 keV　第1半価層 %2 mmAl　第2半価層 %3 mmAl　均等度 %4")
      .arg(Fixed(q.mean_energy_kev, 1), Fixed(q.hvl1_mm_al, 2), Fixed(q.hvl2_mm_al, 2),
           Fixed(q.homogeneity, 2));
}

QString ConditionsText(const lumora::TubeSettings& s) {
  return QCoreApplication::translate(
             "BeamQuality",
             "管電圧 %1 kV、ターゲット角度 %2°、固有ろ過 %3 mmAl、付加フィルタ Al %4 mm・Cu %5 mm")
      .arg(s.tube_voltage_kv)
      .arg(s.target_angle_deg)
      .arg(s.inherent_filter_mm)
      .arg(s.added_aluminium_mm)
      .arg(s.added_copper_mm);
}

BeamQualityDialog::BeamQualityDialog(const lumora::TubeSettings& settings,
                                     const lumora::BeamQuality& q, QWidget* parent)
    : QDialog(parent) {
  setObjectName("BeamQualityDialog");
  setWindowTitle(QCoreApplication::translate("BeamQuality", "線質の詳細"));
  auto* layout = new QVBoxLayout(this);
  auto* conditions = new QLabel(
      QCoreApplication::translate("BeamQuality", "照射条件: ") + ConditionsText(settings), this);
  conditions->setObjectName("Conditions");
  conditions->setWordWrap(true);
  layout->addWidget(conditions);

  auto* form = new QFormLayout;
  const struct {
    const char* name;
    QString caption;
    QString value;
  } rows[] = {
      {"MeanEnergy", QCoreApplication::translate("BeamQuality", "平均エネルギー（光子フルエンス）"),
       Fixed(q.mean_energy_kev, 1) + " keV"},
      {"Hvl1Al", QCoreApplication::translate("BeamQuality", "第1半価層"),
       Fixed(q.hvl1_mm_al, 2) + " mmAl"},
      {"Hvl2Al", QCoreApplication::translate("BeamQuality", "第2半価層"),
       Fixed(q.hvl2_mm_al, 2) + " mmAl"},
      {"Homogeneity", QCoreApplication::translate("BeamQuality", "均等度（第1半価層／第2半価層）"),
       Fixed(q.homogeneity, 2)},
      {"Hvl1Cu", QCoreApplication::translate("BeamQuality", "第1半価層（銅）"),
       Fixed(q.hvl1_mm_cu, 3) + " mmCu"},
      {"EffectiveEnergy", QCoreApplication::translate("BeamQuality", "実効エネルギー"),
       Fixed(q.effective_energy_kev, 1) + " keV"},
      {"KermaPerFluence",
       QCoreApplication::translate("BeamQuality", "フルエンスあたりの空気カーマ"),
       Fixed(q.kerma_per_fluence_pgy_cm2, 3) + " pGy·cm²"},
  };
  for (const auto& row : rows) {
    auto* value = new QLabel(row.value, this);
    value->setObjectName(row.name);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(row.caption, value);
  }
  layout->addLayout(form);
  auto* note = new QLabel(
      QCoreApplication::translate("BeamQuality", "細いビーム、空気カーマで求めた値です。"), this);
  layout->addWidget(note);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}
