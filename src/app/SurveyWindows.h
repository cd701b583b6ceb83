#pragma once
// The window-table factories of the company survey and the related-stocks
// window, and their openers.

#include "app/WindowTable.h"

class TFStockLX;
class TFStockSurvey;

std::unique_ptr<QWidget> CreateStockSurvey(TWindowContext& context);
// ShowStockSurvey in Openers(): an id loads it, an empty id toggles the search dialog.
void RegisterStockSurvey(TFStockSurvey* survey);

std::unique_ptr<QWidget> CreateStockLX(TWindowContext& context);
// ShowStockLX in Openers(): a non-empty id loads it and shows it.
void RegisterStockLX(TFStockLX* related);
