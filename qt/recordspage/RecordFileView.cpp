/*
 * Shows where the record file is, how large it is, whether recording is on, and every fault noted.
 * It also offers switching recording and erasing everything, through callbacks that the owner
 * sets. show only reflects the state it is given. The widget keeps nothing of its own, and each
 * show rebuilds the fault list in full.
 */
#include "qt/recordspage/RecordFileView.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "qt/recordspage/DrillsView.h"
#include "qt/recordspage/FaultText.h"
#include "qt/recordspage/FigureText.h"

namespace qtui {
namespace {

QString sizeText(std::int64_t bytes) {
  // Below one MiB the size rounds up to whole KB, so 1 byte shows as "1 KB". Above that it shows
  // one decimal of MB: 1,572,864 bytes gives "1.5 MB".
  if (bytes < 1024 * 1024) return QString::fromUtf8("%1 KB").arg((bytes + 1023) / 1024);
  return QString::fromUtf8("%1 MB").arg(static_cast<double>(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

}  // namespace

RecordFileView::RecordFileView(QWidget* parent) : QWidget(parent) {
  where_ = new QLabel;
  where_->setObjectName("recordFile");
  where_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  where_->setWordWrap(true);
  size_ = new QLabel;
  size_->setObjectName("recordSize");
  recording_ = new QCheckBox(QString::fromUtf8("ドリルを記録する(&R)"));
  recording_->setObjectName("recording");
  recording_->setToolTip(QString::fromUtf8("切ると、ドリモは何も書きません。これまでの記録は残ります。"));
  forget_ = new QPushButton(QString::fromUtf8("記録をすべて消す…"));
  forget_->setObjectName("forget");
  faults_ = new QListWidget;
  faults_->setObjectName("faults");
  faults_->setAccessibleName(QString::fromUtf8("記録で起きた問題"));
  faults_->setWordWrap(true);

  // Both actions are passed to the owner's callbacks, and each does nothing while its callback is
  // unset.
  connect(recording_, &QCheckBox::toggled, this, [this](bool on) {
    if (switchRecording) switchRecording(on);
  });
  connect(forget_, &QPushButton::clicked, this, [this] {
    if (forgetEverything) forgetEverything();
  });

  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8("置き場所:"), where_);
  form->addRow(QString::fromUtf8("大きさ:"), size_);
  form->addRow(QString(), recording_);
  form->addRow(QString(), forget_);
  auto* caption = new QLabel(QString::fromUtf8("記録で起きた問題:"));
  caption->setBuddy(faults_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(caption);
  layout->addWidget(faults_, 1);
  auto* privacy = new QLabel(QString::fromUtf8(
      "記録には、ドリルの種類・題数・時刻と、問題ごとの答え・まちがえた数字・時間だけが入ります。"
      "名前は入りません。このコンピューターのこのアカウントの中にだけ置かれ、どこにも送られません。"));
  privacy->setWordWrap(true);
  layout->addWidget(privacy);
}

void RecordFileView::show(const records::RecordState& state, const std::vector<records::Fault>& faults,
                          const QStringList& notes) {
  where_->setText(state.file.empty() ? QString::fromUtf8("（記録を置くフォルダが見つかりません）")
                                     : QString::fromStdString(state.file));
  size_->setText(state.exists ? sizeText(state.bytes) : QString::fromUtf8("まだ記録がありません"));
  {
    // Blocking the box's signals keeps show's own setChecked from calling switchRecording back.
    const QSignalBlocker quiet(recording_);
    recording_->setChecked(state.recording);
  }
  // Recording cannot be switched without a file to write to, and erasing is offered only once a
  // file exists.
  recording_->setEnabled(!state.file.empty());
  forget_->setEnabled(state.exists);

  faults_->clear();
  // The list order is the caller's notes first, then the files set aside, then the recorder's
  // faults.
  for (const QString& note : notes) faults_->addItem(note);
  for (const std::string& aside : state.setAside)
    faults_->addItem(QString::fromUtf8("壊れていた記録ファイルを %1 として残しました。")
                         .arg(QString::fromStdString(aside)));
  for (const records::Fault& fault : faults) {
    // Each fault shows its moment and the plain text. The recorder's own words go in the tooltip.
    auto* item = new QListWidgetItem(momentText(fault.at) + "  " + tellFault(fault.what));
    item->setToolTip(QString::fromStdString(fault.what));
    faults_->addItem(item);
  }
  // An empty list says that nothing went wrong, instead of staying blank.
  if (faults_->count() == 0) faults_->addItem(QString::fromUtf8("問題は起きていません。"));
}

}  // namespace qtui
