#include "support/TestHost.h"

#include <QApplication>

TestHost::TestHost() : main_(new QWidget) {
    main_->setObjectName(QStringLiteral("FrmUtama"));
    main_->resize(1024, 768);
    main_->show();
    MainHost::setHost(this);
}

TestHost::~TestHost() {
    MainHost::setHost(nullptr);
    // A QPointer turns null once its child is deleted elsewhere, so only children still alive are
    // deleted here.
    for (const auto& c : children)
        if (c) delete c.data();
    delete main_;
}

void TestHost::showChild(QWidget* child) {
    children.emplace_back(child);
    child->show();
    child->raise();
}

std::vector<QWidget*> TestHost::topLevels() {
    std::vector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) out.push_back(w);
    return out;
}

void HostedWindowTest::SetUp() {
    TandaraTest::SetUp();
    makeDatabase();
    RunWithoutLogin = true;
    host = std::make_unique<TestHost>();
}

void HostedWindowTest::TearDown() {
    settle();
    host.reset();
    settle();
    TandaraTest::TearDown();
}
