#pragma once
// The window-table factories of the company survey and its openers.

#include "app/WindowTable.h"

class TFStockSurvey;

std::unique_ptr<QWidget> CreateStockSurvey(TWindowContext& context);
// ShowStockSurvey in Openers(): an id loads it, an empty id toggles the search dialog.
void RegisterStockSurvey(TFStockSurvey* survey);
