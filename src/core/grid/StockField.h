#pragma once
// The ticker's field catalogue (50 columns answered by TStockRec::Value) and
// the display scheme: which columns are shown, left to right.

#include <QString>
#include <memory>
#include <vector>

// How a cell is coloured: against 0 (change columns), against the previous
// close (price columns), or plain text colour.
enum class TColorType { cltypUpDown0, cltypUpDownY, cltypTxt };

// Horizontal placement of the cell text within its column.
enum class TFieldAlign { Near, Center, Far };

class TStockFieldList;

class TStockField {
public:
    TStockFieldList* StockFieldList = nullptr;
    QString Name;      // caption of the title row
    QString FieldCode; // name passed to TStockRec::Value
    TColorType ColorType = TColorType::cltypTxt;
    bool Visible = false;
    TFieldAlign Align = TFieldAlign::Near;
    QChar DataType = u'N'; // 'N' number, 'C' Chinese text, 'S' string
    int Maxchars = 8;      // sample characters that set the column width

    // 'S' columns sort as text, all others as numbers.
    bool SortsAsText() const { return DataType == u'S'; }
};

// The columns shown when a scheme text is empty or missing.
QString DefaultShowFieldS();
// "ShowFieldType0".."ShowFieldType2": the config.ini [LastInfo] key of scheme n.
QString ShowFieldSchemeKey(int n);
// The text of scheme n from config.ini, the default when empty or missing.
QString ReadShowFieldScheme(int n);

class TStockFieldList {
public:
    TStockFieldList(); // builds the catalogue in its fixed order

    int Count() const { return int(FFields.size()); }
    TStockField* At(int i) const { return FFields[size_t(i)].get(); }
    // Exact, case-sensitive match of the code; null when not in the catalogue.
    TStockField* FindField(const QString& code) const;

    // The scheme text: field codes joined by ";". Setting it recomputes
    // Visible and the shown order; an empty text means the default scheme.
    const QString& ShowFieldS() const { return FShowFieldS; }
    // False when the text is unchanged.
    bool SetShowFieldS(const QString& text);
    // The visible fields in scheme order; unknown codes are ignored and a
    // repeated code shows once.
    const std::vector<TStockField*>& ShownFields() const { return FShown; }

private:
    void Add(const char* code, const char* caption, QChar type, TFieldAlign align, TColorType color,
             int chars);
    void BuildCatalogue();

    std::vector<std::unique_ptr<TStockField>> FFields;
    std::vector<TStockField*> FShown;
    QString FShowFieldS;
};
