/*
 * Stores the result window and the parameter text; the base Execute does nothing.
 */
#include "core/tasks/TaskObj.h"

TTaskObj::TTaskObj(QObject* vMainhWnd, QString vPara) : FMainhWnd(vMainhWnd), FPara(std::move(vPara)) {}

TTaskObj::~TTaskObj() = default;

void TTaskObj::Execute(const QString&) {}
