// Inside the treasury table catalogue: the helpers that lay down its constant
// column lists, the standard code-table columns, and the descriptors that the
// K8_TBLB_JZZF_*.cpp data files define and K8_TBLB_JZZF.cpp collects.
//
// A column is written as one aggregate of platform::TQELColumnLabelData, field
// by field in descriptor order: name, caption, default literal, fourth text,
// reference table, reference column, dictionary kind, column ID, length,
// decimals, link group, data type, flags, word 9.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "K8_TBLB_JZZF.h"
#include "platform/data/columnlist.h"

namespace treasury_jobs::tblb {

using platform::TQELColumnLabelData;
using platform::TQELTableKind;
using platform::TQELTableLabelData;
using platform::dtBoolean;
using platform::dtCurrency;
using platform::dtDateTime;
using platform::dtFloat;
using platform::dtInteger;
using platform::dtMemo;
using platform::dtString;
using platform::tkBaseDataBill;
using platform::tkBill;
using platform::tkCode;
using platform::tkOther;

using platform::Append;
using platform::ColumnList;
using platform::Columns;
using platform::StdCodeColumnCount;
using platform::StdCodeColumns;
using platform::WithCaption;
using platform::WithFlags;
using platform::WithLength;
using platform::WithWord9Byte;
using namespace platform::stdcode;

// Descriptor of a treasury table: words 3, 4, 6 and 9 are 0 and word 8 is 4
// in every table; word 5 is the row class ID.
constexpr TQELTableLabelData TableLabel(const char* name, const char* caption, uint32_t tableID,
                                        TQELTableKind kind) {
    // The initialiser is positional, so the order of these ten values is the layout; counting from
    // zero, the table ID is word 2 and the kind word 7. For lbl_JC_ZCLX the result is the name
    // JC_ZCLX, its caption, tbl_JC_ZCLX, 0, 0, RowClassIDOf(tbl_JC_ZCLX), 0, tkCode, 4, 0.
    // Deriving the row class from the table ID means callers cannot pass a mismatched pair. The
    // two strings are kept as pointers, so pass literals or other storage that lives as long as
    // the label.
    return {name, caption, tableID, 0, 0, RowClassIDOf(tableID), 0, kind, 4, 0};
}

// The standard columns with a code that must not repeat (flags 0x16).
inline constexpr ColumnList<StdCodeColumnCount> StdCodeColumnsUniqueCode = WithFlags(StdCodeColumns, posStdCode, 0x16);

// Descriptors defined by the data files. The code tables with nothing but the
// standard columns use StdCodeColumns or StdCodeColumnsUniqueCode.
extern const TQELTableLabelData lbl_JC_ZCLX;
// A label that is declared here but defined in no data file still compiles; the error appears at
// link time, once something uses it. The defining files include this header, so a definition whose
// type differs from its declaration is rejected by the compiler.
extern const TQELTableLabelData lbl_JC_JJFL;
// JC_YSKM has both a label and an own column list, cols_JC_YSKM, declared further down. The two
// are tied by name only, so rename or remove them together.
extern const TQELTableLabelData lbl_JC_YSKM;
// JC_YSZB links to this table through its column 33 and also takes its StdCode and StdName, so
// those three columns are relied on from another data file.
extern const TQELTableLabelData lbl_JC_YSXM;
extern const TQELTableLabelData lbl_JC_YSZB;
extern const TQELTableLabelData lbl_JC_JHXZ;
extern const TQELTableLabelData lbl_JC_JHLX;
extern const TQELTableLabelData lbl_JC_SBLX;
extern const TQELTableLabelData lbl_JC_JHZT;
extern const TQELTableLabelData lbl_JC_JHWZ;
extern const TQELTableLabelData lbl_JC_LSBHZT;
extern const TQELTableLabelData lbl_JC_SQFL;
extern const TQELTableLabelData lbl_JC_ZJXZ;
extern const TQELTableLabelData lbl_JC_YSLX;
extern const TQELTableLabelData lbl_JC_ZFFS;
extern const TQELTableLabelData lbl_JC_SJZT;
extern const TQELTableLabelData lbl_JC_XTPZ;
extern const TQELTableLabelData lbl_JC_JHSBSJPZ;
extern const TQELTableLabelData lbl_JZZF_ZFZBLJ;
extern const TQELTableLabelData lbl_JZZF_YKJHZY;
extern const TQELTableLabelData lbl_JC_SKZH;
extern const TQELTableLabelData lbl_JZZF_XVYKJH;
extern const TQELTableLabelData lbl_JZZF_QVNZJY;
extern const TQELTableLabelData lbl_JC_JEDWPZ;
extern const TQELTableLabelData lbl_JC_ZFXM;
extern const TQELTableLabelData lbl_JC_SXH;
extern const TQELTableLabelData lbl_JC_ZCFL;
extern const TQELTableLabelData lbl_JC_PM;
extern const TQELTableLabelData lbl_JC_YSPC;
extern const TQELTableLabelData lbl_JC_YSZT;
extern const TQELTableLabelData lbl_JC_XMLB;
extern const TQELTableLabelData lbl_JC_WBLB;
extern const TQELTableLabelData lbl_JC_CGFS;
extern const TQELTableLabelData lbl_JC_KPJY;
extern const TQELTableLabelData lbl_JC_PSFS;
extern const TQELTableLabelData lbl_JC_SBZT;
extern const TQELTableLabelData lbl_JC_XMSX;
extern const TQELTableLabelData lbl_JC_XMZT;
extern const TQELTableLabelData lbl_JC_XMK;
extern const TQELTableLabelData lbl_YSLR_ZY;
extern const TQELTableLabelData lbl_YSLR01_SR;
extern const TQELTableLabelData lbl_YSLR02_JBZC;
extern const TQELTableLabelData lbl_YSLR03_XMZC;
extern const TQELTableLabelData lbl_YSLR04_WLZC;
extern const TQELTableLabelData lbl_YSLR05_YSWSR;
extern const TQELTableLabelData lbl_YSLR06_JJSR;
extern const TQELTableLabelData lbl_YSLR07_JJZC;
extern const TQELTableLabelData lbl_YSLR08_ZFCG;
extern const TQELTableLabelData lbl_YSLR09_RY;
extern const TQELTableLabelData lbl_YSLR10_SFSR;
extern const TQELTableLabelData lbl_YSLR11_JJYJKMTZ;
extern const TQELTableLabelData lbl_YSLR12_ZFZC;
extern const TQELTableLabelData lbl_JC_JZZFZCLX;
extern const TQELTableLabelData lbl_JC_ZZZT;
extern const TQELTableLabelData lbl_JC_DZZT;
extern const TQELTableLabelData lbl_JC_HDQRZT;
extern const TQELTableLabelData lbl_JC_SPZT;
extern const TQELTableLabelData lbl_JC_ZGDWYJ;
extern const TQELTableLabelData lbl_JZZF_CZDZ;
extern const TQELTableLabelData lbl_JZZF_CZDZSJ;
extern const TQELTableLabelData lbl_JC_HZBS;
extern const TQELTableLabelData lbl_YS_YSCFMain;
extern const TQELTableLabelData lbl_YS_YSCFDetail;
extern const TQELTableLabelData lbl_JC_DQYSPC;
extern const TQELTableLabelData lbl_YS_YSYE;
extern const TQELTableLabelData lbl_YS_YSTZMain;
extern const TQELTableLabelData lbl_YS_YSTZDetail;
extern const TQELTableLabelData lbl_JC_DZSBZT;
extern const TQELTableLabelData lbl_JC_DZHZZT;
extern const TQELTableLabelData lbl_JC_DZHDZT;
extern const TQELTableLabelData lbl_JZZF_NZJYZT;
extern const TQELTableLabelData lbl_JZZF_CZNZJY;
extern const TQELTableLabelData lbl_JC_ZDYSZ;
extern const TQELTableLabelData lbl_JZZF_ZJZFSQ;
extern const TQELTableLabelData lbl_JZZF_ZJZFSQGL;
extern const TQELTableLabelData lbl_JZZF_ZJZFSQMX;
extern const TQELTableLabelData lbl_JC_FWHFSBZT;
extern const TQELTableLabelData lbl_JC_HZMC;
extern const TQELTableLabelData lbl_BMYS_XMKXXBG;
extern const TQELTableLabelData lbl_BMYS_XMPSBG_I;
extern const TQELTableLabelData lbl_BMYS_XMPSBG_H;
extern const TQELTableLabelData lbl_BMYS_XMSBS_I;
extern const TQELTableLabelData lbl_BMYS_XMSBS_H;
extern const TQELTableLabelData lbl_BMYS_XMZCMX_I;
extern const TQELTableLabelData lbl_BMYS_XMZCMX_H;
extern const TQELTableLabelData lbl_JC_BXLX;
extern const TQELTableLabelData lbl_YSLR13_BXQK;
extern const TQELTableLabelData lbl_YSLR14_QJJC;
extern const TQELTableLabelData lbl_YSLR15_KGZJYS;
extern const TQELTableLabelData lbl_JC_PrintInfo;
extern const TQELTableLabelData lbl_BMYS_XMWBFJ;
extern const TQELTableLabelData lbl_JZZF_FWHFZY;
extern const TQELTableLabelData lbl_JZZF_FWHFMX;
// ZYZJ_BFMXB, ZYZJ_ZJBKB and ZYZJ_BFSJTZB_I take their project from this table by row ID, code and
// name. The transferred funds and sector regulation tables use JC_ZYZJZJXM instead, so project IDs
// of the two families are not interchangeable.
extern const TQELTableLabelData lbl_ZYZJ_BFSJWHB;
// Head of the pair completed by lbl_ZYZJ_BFSJTZB_I, which is declared a few lines below and not
// next to it. The detail rows point back at this table through their MstrID.
extern const TQELTableLabelData lbl_ZYZJ_BFSJTZB_H;
extern const TQELTableLabelData lbl_ZYZJ_ZJQKB;
extern const TQELTableLabelData lbl_ZYZJ_ZJBKB;
extern const TQELTableLabelData lbl_JC_ZYZJSRLX;
extern const TQELTableLabelData lbl_JC_ZYZJZCLX;
extern const TQELTableLabelData lbl_JC_ZYZJZJLY;
// The account table that the payment tables link to. Its own columns 33, 34 and 37 are addressed
// by number from those lists, so a change to its IDs has to be followed through
// K8_TBLB_JZZF_OwnFunds.cpp.
extern const TQELTableLabelData lbl_JC_ZYZJYHZH;
extern const TQELTableLabelData lbl_ZYZJ_BFMXB;
extern const TQELTableLabelData lbl_ZYZJ_BFSJTZB_I;
extern const TQELTableLabelData lbl_JC_ZYZJZJLX;
// The project table behind group 1 of five own funds lists: ZYZJ_ZBZJSR, ZYZJ_ZBZJBK_Main,
// ZYZJ_HYTKZJZBLR_Main, ZYZJ_HYTKZJSQ and ZYZJ_HYTKZJBF_Main. Each takes its row ID, code and
// name.
extern const TQELTableLabelData lbl_JC_ZYZJZJXM;
extern const TQELTableLabelData lbl_ZYZJ_ZBZJSR;
// The number in a YSLR name is not unique: YSLR13 also begins lbl_YSLR13_BXQK, and YSLR14 occurs
// twice as well. Use the full name to tell such tables apart.
extern const TQELTableLabelData lbl_YSLR13_ZCCLQK;
extern const TQELTableLabelData lbl_YSLR14_XZZCPZ;
extern const TQELTableLabelData lbl_JZZF_SQMXQUERY;
extern const TQELTableLabelData lbl_ZYZJ_ZBZJBK_Main;
extern const TQELTableLabelData lbl_ZYZJ_ZBZJBK_Sub;
extern const TQELTableLabelData lbl_ZYZJ_HYTKZJYE;
extern const TQELTableLabelData lbl_ZYZJ_ZBZJYE;
extern const TQELTableLabelData lbl_ZYZJ_NDJZ;
// This name is in lower case, as is its column list. C++ names are case-sensitive, so the
// upper-case spelling used by the neighbours would not find it.
extern const TQELTableLabelData lbl_jzzf_zjzfquery;
extern const TQELTableLabelData lbl_ZYZJ_HYTKZJSR;
extern const TQELTableLabelData lbl_ZYZJ_HYTKZJZBLR_Main;
extern const TQELTableLabelData lbl_ZYZJ_HYTKZJZBLR_Sub;
extern const TQELTableLabelData lbl_ZYZJ_HYTKZJSQ;
extern const TQELTableLabelData lbl_ZYZJ_HYTKZJBF_Main;
extern const TQELTableLabelData lbl_ZYZJ_HYTKZJBF_Sub;
extern const TQELTableLabelData lbl_JC_ZCJJFL;
extern const TQELTableLabelData lbl_JC_ZCJYLX;
extern const TQELTableLabelData lbl_JYLR_ZY;
extern const TQELTableLabelData lbl_JYLR01_JBZC;
extern const TQELTableLabelData lbl_JYLR02_XMZC;
extern const TQELTableLabelData lbl_JYLR03_SNZC;
extern const TQELTableLabelData lbl_JY_HDQC;
extern const TQELTableLabelData lbl_JY_YSHDData;
extern const TQELTableLabelData lbl_JC_HDXM;
extern const TQELTableLabelData lbl_JC_JYXM;

// The number is the full column count, standard columns included: 13 + 8 = 21 here. It is part of
// the type, so adding a row in the data file without raising it here is a compile error in that
// file, not a list that is silently cut short.
extern const ColumnList<21> cols_JC_YSKM;
// Among the longest lists of the catalogue, with only cols_JC_JYXM longer by one. Count the
// entries again after an edit rather than adjusting the number by eye.
extern const ColumnList<97> cols_JC_YSXM;
extern const ColumnList<28> cols_JC_YSZB;
extern const ColumnList<19> cols_JC_XTPZ;
extern const ColumnList<22> cols_JC_JHSBSJPZ;
extern const ColumnList<26> cols_JZZF_ZFZBLJ;
extern const ColumnList<46> cols_JZZF_YKJHZY;
extern const ColumnList<28> cols_JC_SKZH;
extern const ColumnList<39> cols_JZZF_XVYKJH;
extern const ColumnList<37> cols_JZZF_QVNZJY;
extern const ColumnList<20> cols_JC_JEDWPZ;
extern const ColumnList<37> cols_JC_ZFXM;
extern const ColumnList<13> cols_JC_SXH;
extern const ColumnList<14> cols_JC_PM;
// Exactly the size of the standard list, because JC_XMLB adds no column. It still needs a list of
// its own, since it marks the name and not the code as unique, which neither StdCodeColumns nor
// StdCodeColumnsUniqueCode does.
extern const ColumnList<13> cols_JC_XMLB;
extern const ColumnList<28> cols_YSLR_ZY;
extern const ColumnList<30> cols_YSLR01_SR;
extern const ColumnList<25> cols_YSLR02_JBZC;
extern const ColumnList<54> cols_YSLR03_XMZC;
extern const ColumnList<20> cols_YSLR04_WLZC;
extern const ColumnList<23> cols_YSLR05_YSWSR;
extern const ColumnList<23> cols_YSLR06_JJSR;
extern const ColumnList<24> cols_YSLR07_JJZC;
extern const ColumnList<29> cols_YSLR08_ZFCG;
extern const ColumnList<26> cols_YSLR09_RY;
extern const ColumnList<20> cols_YSLR10_SFSR;
extern const ColumnList<27> cols_YSLR11_JJYJKMTZ;
extern const ColumnList<69> cols_YSLR12_ZFZC;
extern const ColumnList<27> cols_JZZF_CZDZ;
extern const ColumnList<23> cols_JZZF_CZDZSJ;
extern const ColumnList<21> cols_JC_HZBS;
extern const ColumnList<38> cols_YS_YSCFMain;
extern const ColumnList<38> cols_YS_YSCFDetail;
extern const ColumnList<19> cols_JC_DQYSPC;
extern const ColumnList<32> cols_YS_YSYE;
extern const ColumnList<34> cols_YS_YSTZMain;
extern const ColumnList<35> cols_YS_YSTZDetail;
extern const ColumnList<30> cols_JZZF_NZJYZT;
extern const ColumnList<38> cols_JZZF_CZNZJY;
extern const ColumnList<39> cols_JZZF_ZJZFSQ;
extern const ColumnList<5> cols_JZZF_ZJZFSQGL;
extern const ColumnList<43> cols_JZZF_ZJZFSQMX;
extern const ColumnList<16> cols_JC_HZMC;
extern const ColumnList<21> cols_BMYS_XMKXXBG;
extern const ColumnList<7> cols_BMYS_XMPSBG_I;
extern const ColumnList<42> cols_BMYS_XMPSBG_H;
extern const ColumnList<5> cols_BMYS_XMSBS_I;
extern const ColumnList<34> cols_BMYS_XMSBS_H;
extern const ColumnList<4> cols_BMYS_XMZCMX_I;
extern const ColumnList<23> cols_BMYS_XMZCMX_H;
extern const ColumnList<17> cols_YSLR13_BXQK;
extern const ColumnList<15> cols_YSLR14_QJJC;
extern const ColumnList<17> cols_YSLR15_KGZJYS;
extern const ColumnList<8> cols_JC_PrintInfo;
extern const ColumnList<10> cols_BMYS_XMWBFJ;
extern const ColumnList<28> cols_JZZF_FWHFZY;
extern const ColumnList<28> cols_JZZF_FWHFMX;
extern const ColumnList<31> cols_ZYZJ_BFSJWHB;
// The head list has 6 columns and its detail list, cols_ZYZJ_BFSJTZB_I, has 9. The size belongs to
// each list separately, so adding a column to one half of a pair leaves the other declaration
// alone.
extern const ColumnList<6> cols_ZYZJ_BFSJTZB_H;
extern const ColumnList<8> cols_ZYZJ_ZJQKB;
extern const ColumnList<19> cols_ZYZJ_ZJBKB;
// 19 columns, written out in full in the codes file rather than appended to the standard list, so
// a change to StdCodeColumns does not reach this table.
extern const ColumnList<19> cols_JC_ZYZJYHZH;
extern const ColumnList<18> cols_ZYZJ_BFMXB;
extern const ColumnList<9> cols_ZYZJ_BFSJTZB_I;
extern const ColumnList<35> cols_JC_ZYZJZJXM;
extern const ColumnList<22> cols_ZYZJ_ZBZJSR;
extern const ColumnList<36> cols_YSLR13_ZCCLQK;
extern const ColumnList<45> cols_YSLR14_XZZCPZ;
extern const ColumnList<24> cols_JZZF_SQMXQUERY;
extern const ColumnList<20> cols_ZYZJ_ZBZJBK_Main;
extern const ColumnList<9> cols_ZYZJ_ZBZJBK_Sub;
extern const ColumnList<9> cols_ZYZJ_HYTKZJYE;
extern const ColumnList<7> cols_ZYZJ_ZBZJYE;
extern const ColumnList<5> cols_ZYZJ_NDJZ;
extern const ColumnList<19> cols_jzzf_zjzfquery;
extern const ColumnList<17> cols_ZYZJ_HYTKZJSR;
// For the tables split into Main and Sub, each half has its own label and its own list. Sub rows
// carry a MasterID column for the tie to the head, but the descriptors name no reference table for
// it.
extern const ColumnList<26> cols_ZYZJ_HYTKZJZBLR_Main;
extern const ColumnList<7> cols_ZYZJ_HYTKZJZBLR_Sub;
extern const ColumnList<27> cols_ZYZJ_HYTKZJSQ;
extern const ColumnList<19> cols_ZYZJ_HYTKZJBF_Main;
extern const ColumnList<16> cols_ZYZJ_HYTKZJBF_Sub;
extern const ColumnList<25> cols_JYLR_ZY;
extern const ColumnList<26> cols_JYLR01_JBZC;
extern const ColumnList<34> cols_JYLR02_XMZC;
extern const ColumnList<14> cols_JYLR03_SNZC;
extern const ColumnList<5> cols_JY_HDQC;
extern const ColumnList<12> cols_JY_YSHDData;
extern const ColumnList<13> cols_JC_HDXM;
// The last list and, with 98 columns, the longest one declared here. A new table needs a
// declaration in both blocks, label and list, unless it has only the standard columns.
extern const ColumnList<98> cols_JC_JYXM;

}  // namespace treasury_jobs::tblb
