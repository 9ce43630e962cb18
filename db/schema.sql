-- Tables of the shared database that the program reads and writes. The setup command runs this file on a
-- new, empty database (DEFAULT CHARACTER SET CP943C, dialect 3), then demo.sql.

-- Settings rows: CD 0 holds the user firm's name, CD 10001 the housing switch.
CREATE TABLE LOOK_KIHON
(CD       SMALLINT,
 NAME     VARCHAR(255),
 JOUHOU   VARCHAR(20),
 HELP_CHK SMALLINT,
 E_DATE01 DATE,
 E_DATE02 DATE,
 E_DATE0X DATE);

-- Consumption-tax rates, each from its first day E_DATE01.
CREATE TABLE LOOK_TAX_RATE
(E_DATE01 DATE,
 E_DATE02 DATE,
 RATE     DOUBLE PRECISION);

-- Registered estimate headers; the live row of a number has E_DATE04 null.
CREATE TABLE DAT_MITUMORI_H
(M_NO       INTEGER,
 T_CD       INTEGER,
 CD_SITEN   SMALLINT,
 NAME01     VARCHAR(80),
 NAME02     VARCHAR(80),
 NAME03     VARCHAR(80),
 NAME04     VARCHAR(80),
 NAME05     VARCHAR(80),
 NAME06     VARCHAR(80),
 NAME07     VARCHAR(80),
 NAME08     VARCHAR(80),
 MEMO01     VARCHAR(80),
 MEMO02     VARCHAR(80),
 MEMO03     VARCHAR(80),
 MEMO04     VARCHAR(80),
 MEMO05     VARCHAR(80),
 MEMO06     VARCHAR(80),
 MEMO07     VARCHAR(80),
 MEMO08     VARCHAR(80),
 MEMO09     VARCHAR(80),
 MEMO10     VARCHAR(80),
 MEMO11     VARCHAR(80),
 MEMO12     VARCHAR(80),
 MEMO13     VARCHAR(80),
 MEMO14     VARCHAR(80),
 MEMO15     VARCHAR(80),
 MEMO16     VARCHAR(80),
 MEMO17     VARCHAR(80),
 MEMO18     VARCHAR(80),
 MEMO19     VARCHAR(80),
 MEMO20     VARCHAR(80),
 MEMO21     VARCHAR(80),
 MEMO22     VARCHAR(80),
 MEMO23     VARCHAR(80),
 MEMO24     VARCHAR(80),
 MEMO25     VARCHAR(80),
 MEMO26     VARCHAR(80),
 TANTOU_CD1 SMALLINT,
 TANTOU_CD2 SMALLINT,
 JU_BAN     VARCHAR(20),
 KIN_01     DOUBLE PRECISION,
 KIN_02     DOUBLE PRECISION,
 KIN_03     DOUBLE PRECISION,
 KIN_04     DOUBLE PRECISION,
 KIN_05     DOUBLE PRECISION,
 KIN_06     DOUBLE PRECISION,
 ZEI_RITU   DOUBLE PRECISION,
 KU_TAX     SMALLINT,
 KU_TAX_K   SMALLINT,
 MITU_KU    SMALLINT,
 E_DATE01   DATE,
 E_DATE02   DATE,
 E_DATE03   DATE,
 E_DATE04   DATE,
 PC_NAME    VARCHAR(40),
 KU_ROCK    SMALLINT,
 M_NO2      INTEGER);

CREATE INDEX DAT_MITUMORI_H_NO ON DAT_MITUMORI_H (M_NO, E_DATE04);
-- The call-up list and the estimate search show the highest numbers first.
CREATE DESCENDING INDEX DAT_MITUMORI_H_NO_DESC ON DAT_MITUMORI_H (M_NO);

-- Registered estimate lines: every version of a number's lines, the live ones with E_DATE04 null. The
-- names are as wide as in the local line tables, so a registration never meets a narrower column.
CREATE TABLE DAT_MITUMORI_M
(CNT       INTEGER,
 M_NO      INTEGER,
 L_KUBUN   SMALLINT,
 M_KUBUN   SMALLINT,
 S_KUBUN   INTEGER,
 BL_KUBUN  SMALLINT,
 BM_KUBUN  SMALLINT,
 BS_KUBUN  INTEGER,
 NAME01    VARCHAR(80),
 NAME02    VARCHAR(80),
 NAME03    VARCHAR(80),
 B_CD      VARCHAR(20),
 TAN       VARCHAR(12),
 J_KAZU    DOUBLE PRECISION,
 M_KAZU    DOUBLE PRECISION,
 KIN_01    DOUBLE PRECISION,
 KIN_02    DOUBLE PRECISION,
 KIN_03    DOUBLE PRECISION,
 KIN_04    DOUBLE PRECISION,
 KIN_05    DOUBLE PRECISION,
 KIN_06    DOUBLE PRECISION,
 G_MODE    DOUBLE PRECISION,
 KAMOKU    SMALLINT,
 S_CD      INTEGER,
 KEISAN_1  VARCHAR(255),
 KEISAN_2  VARCHAR(255),
 KU_S_KETA SMALLINT,
 KU_TAX    SMALLINT,
 KU_TAX_K  SMALLINT,
 E_DATE01  DATE,
 E_DATE02  DATE,
 E_DATE03  DATE,
 E_DATE04  DATE,
 PC_NAME   VARCHAR(40));

CREATE INDEX DAT_MITUMORI_M_NO ON DAT_MITUMORI_M (M_NO, E_DATE04);
-- The register's purge removes the lines deleted a year ago or more, of every number.
CREATE INDEX DAT_MITUMORI_M_DELETED ON DAT_MITUMORI_M (E_DATE04);

-- The numbers of new estimates, drawn once per registration.
CREATE GENERATOR MITUMORI_H_ID;

-- Customers (maintained by the customer master program); a row is live while E_DATE04 is null. T_KEY is the
-- reading in half-width katakana, T_NAME03 a short name, CD_TANTOU_1 the sales staff member.
CREATE TABLE MAS_TOKUI
(T_CD        INTEGER NOT NULL,
 CD_SITEN    SMALLINT,
 T_KEY       VARCHAR(100),
 T_NAME01    VARCHAR(100),
 T_NAME02    VARCHAR(100),
 T_NAME03    CHAR(100),
 T_ZIP_CD    VARCHAR(10),
 T_ADD_1     VARCHAR(100),
 T_ADD_2     VARCHAR(100),
 T_DAIHYOU   VARCHAR(40),
 T_BUSYO     VARCHAR(40),
 T_TANTOU    VARCHAR(40),
 T_TEL       VARCHAR(14),
 T_FAX       VARCHAR(14),
 CD_TANTOU_1 SMALLINT,
 CD_TANTOU_2 SMALLINT,
 CD_TIKU     SMALLINT,
 KU_KAISYU   SMALLINT,
 KU_UKEOI    SMALLINT,
 KU_SEIKYU   SMALLINT,
 KU_RANK     SMALLINT,
 KU_MENDAN   SMALLINT,
 KU_EIGYOU   SMALLINT,
 KU_T_KETA   SMALLINT,
 KU_G_KETA   SMALLINT,
 KU_TAX      SMALLINT,
 KU_TAX_K    SMALLINT,
 KU_KIN_K    SMALLINT,
 BIKOU_01    VARCHAR(100),
 BIKOU_02    VARCHAR(100),
 BIKOU_03    VARCHAR(100),
 BIKOU_04    VARCHAR(100),
 BIKOU_05    VARCHAR(100),
 BIKOU_06    VARCHAR(100),
 BIKOU_07    VARCHAR(100),
 BIKOU_08    VARCHAR(100),
 BIKOU_09    VARCHAR(100),
 BIKOU_10    VARCHAR(100),
 KIN_01      DOUBLE PRECISION,
 KIN_02      DOUBLE PRECISION,
 KIN_03      DOUBLE PRECISION,
 KIN_04      DOUBLE PRECISION,
 DATE_BIRTH  DATE,
 KU_SIME     SMALLINT,
 KU_HARAI    SMALLINT,
 E_DATE01    DATE,
 E_DATE02    DATE,
 E_DATE03    DATE,
 E_DATE04    DATE,
 PC_NAME     VARCHAR(40));

-- Staff (maintained by the staff master program): KU_E sales, KU_S estimators, KU_K site work; DATE_02 is the
-- leaving date, null while in service.
CREATE TABLE MAS_SYAIN
(CD       SMALLINT NOT NULL,
 CD_KEY   VARCHAR(40),
 NAME     VARCHAR(40),
 CD_SORT  SMALLINT,
 CD_SITEN SMALLINT,
 KU_E     SMALLINT,
 KU_S     SMALLINT,
 KU_K     SMALLINT,
 DATE_01  DATE,
 DATE_02  DATE,
 E_DATE04 DATE,
 PC_NAME  VARCHAR(40));

-- Suppliers (maintained by the supplier master program): KU_KOUSYU the work-type code, KU_G_KETA the unit
-- the cost prices of the supplier's lines are rounded to.
CREATE TABLE MAS_SIIRE
(T_CD      INTEGER NOT NULL,
 T_KEY     VARCHAR(100),
 T_NAME01  VARCHAR(100),
 T_NAME02  VARCHAR(100),
 T_NAME03  VARCHAR(40),
 T_ZIP_CD  VARCHAR(10),
 T_ADD_1   VARCHAR(100),
 T_ADD_2   VARCHAR(100),
 T_TANTOU  VARCHAR(40),
 T_TEL     VARCHAR(14),
 T_FAX     VARCHAR(14),
 KU_KOUSYU SMALLINT,
 KU_KAMOKU SMALLINT,
 KU_TAX    SMALLINT,
 KU_TAX_K  SMALLINT,
 KU_KIN_K  SMALLINT,
 KU_G_KETA SMALLINT,
 KIN_01    DOUBLE PRECISION,
 KIN_02    DOUBLE PRECISION,
 KIN_03    DOUBLE PRECISION,
 KU_HARAI  SMALLINT,
 KU_SIME   SMALLINT,
 E_DATE04  DATE,
 PC_NAME   VARCHAR(40));

-- Execution budgets of another program: the supplier and the work type of each budget row.
CREATE TABLE DAT_JIKKOU
(M_NO    INTEGER,
 T_CD_2  INTEGER,
 KOUSYU  INTEGER);
CREATE INDEX DAT_JIKKOU_T_CD_2 ON DAT_JIKKOU (T_CD_2);

-- Work types: the major ones, the minor ones within a major one (code = BL_KUBUN * 100 + BM_KUBUN), and the
-- work-type table one user firm keeps instead of the minor ones. NAME02 is a remark; the lists are shown in
-- CNT order.
CREATE TABLE MAS_KOUSYU_01
(BL_KUBUN SMALLINT NOT NULL,
 NAME01   VARCHAR(40),
 NAME02   VARCHAR(40),
 CNT      INTEGER);

CREATE TABLE MAS_KOUSYU_02
(BL_KUBUN SMALLINT NOT NULL,
 BM_KUBUN SMALLINT NOT NULL,
 NAME01   VARCHAR(40),
 NAME02   VARCHAR(40),
 CNT      INTEGER);

CREATE TABLE MAS_KOUSYU
(BL_KUBUN SMALLINT NOT NULL,
 BM_KUBUN SMALLINT NOT NULL,
 NAME01   VARCHAR(40));

-- Account items (a line's KAMOKU) and units of measure (a line's TAN).
CREATE TABLE LOOK_KAMOKU
(CD   SMALLINT,
 NAME VARCHAR(30));

CREATE TABLE LOOK_TANI
(CD   SMALLINT NOT NULL,
 NAME VARCHAR(12));

-- Stock phrases by list id CD, in CNT order.
CREATE TABLE LOOK_MEMO
(CD     SMALLINT NOT NULL,
 NAME   VARCHAR(70),
 CNT    SMALLINT,
 T_CD_1 INTEGER,
 T_CD_2 INTEGER,
 KEY1   VARCHAR(40));

-- Head office and branches; CD is unique because a registration replaces the rows of its code.
CREATE TABLE LOOK_SITEN
(CD      SMALLINT,
 NAME    VARCHAR(100),
 DAIHYOU VARCHAR(50),
 ZIP     VARCHAR(14),
 ADD1    VARCHAR(100),
 ADD2    VARCHAR(100),
 TEL     VARCHAR(14),
 FAX     VARCHAR(14));

-- Materials (maintained by the material master program): the work type BL_KUBUN / BM_KUBUN (null: any),
-- the number BS_KUBUN (from BUZAI_ID, or 1..n within a work type from the material transfer, so it is no
-- key), name, specification and remark, unit, digits, account item, cost KIN_01, unit price KIN_02, list
-- price KIN_06, material code, supplier; live rows have E_DATE04 null. The picker lists by number or by
-- name; the transfer finds a work type's material by name, specification and unit.
CREATE TABLE MAS_BUZAI
(BL_KUBUN  SMALLINT,
 BM_KUBUN  SMALLINT,
 BS_KUBUN  INTEGER NOT NULL,
 NAME01    VARCHAR(50),
 NAME02    VARCHAR(50),
 NAME03    VARCHAR(40),
 TANI      VARCHAR(12),
 KETA      SMALLINT,
 KU_KAMOKU SMALLINT,
 KIN_01    DOUBLE PRECISION,
 KIN_02    DOUBLE PRECISION,
 KIN_05    DOUBLE PRECISION,
 KIN_06    DOUBLE PRECISION,
 B_CD      VARCHAR(20),
 S_CD      INTEGER,
 E_DATE02  DATE,
 E_DATE04  DATE,
 PC_NAME   VARCHAR(40));

CREATE INDEX MAS_BUZAI_KUBUN ON MAS_BUZAI (BL_KUBUN, BM_KUBUN, BS_KUBUN);
CREATE INDEX MAS_BUZAI_NAME ON MAS_BUZAI (NAME01, NAME02);
CREATE INDEX MAS_BUZAI_NUMBER ON MAS_BUZAI (BS_KUBUN);

CREATE GENERATOR BUZAI_ID;

-- Jobs (maintained by the job-management program): a job number K_NO, its construction name and customer.
CREATE TABLE DAT_KOUJI
(K_NO     VARCHAR(20),
 K_NAME1  VARCHAR(80),
 T_NAME01 VARCHAR(100),
 T_CD_1   INTEGER);

-- The labour-rate (歩掛) master: one header row per compound-item block (BUI the middle work type, BANGOU the
-- number) with the block's unit cost KIN_01 and unit price KIN_02, and the block's lines in CNT order (filled
-- by the block register of the sheets). A line also carries the material it came from (BL_KUBUN, BM_KUBUN,
-- BS_KUBUN, KETA, T_CD_2 the supplier; KOUSYU = BL_KUBUN * 100 + BM_KUBUN), which the material registration
-- and the material transfer keep in step by name, specification and unit.
CREATE TABLE MAS_SIAGE01
(BUI      INTEGER NOT NULL,
 BANGOU   INTEGER NOT NULL,
 NAME01   VARCHAR(50),
 NAME02   VARCHAR(50),
 TAN      VARCHAR(12),
 KIN_01   DOUBLE PRECISION,
 KIN_02   DOUBLE PRECISION,
 E_DATE04 DATE,
 PRIMARY KEY (BUI, BANGOU));

CREATE TABLE MAS_SIAGE02
(CNT      INTEGER,
 BUI      INTEGER,
 BANGOU   INTEGER,
 KAMOKU   SMALLINT,
 NAME_01  VARCHAR(80),
 NAME_02  VARCHAR(80),
 TAN      VARCHAR(12),
 TAN_SUU  DOUBLE PRECISION,
 KIN_01   DOUBLE PRECISION,
 KIN_02   DOUBLE PRECISION,
 KIN_03   DOUBLE PRECISION,
 KIN_04   DOUBLE PRECISION,
 BL_KUBUN SMALLINT,
 BM_KUBUN SMALLINT,
 BS_KUBUN INTEGER,
 KETA     SMALLINT,
 T_CD_2   INTEGER,
 KOUSYU   INTEGER);
CREATE INDEX MAS_SIAGE02_BLOCK ON MAS_SIAGE02 (BUI, BANGOU);
CREATE INDEX MAS_SIAGE02_NAME ON MAS_SIAGE02 (NAME_01, NAME_02);

-- Order lines of the execution budgets (another program's): a listed line has S_KUBUN set; the past-price
-- lookup reads the newest first through the descending order-date index.
CREATE TABLE DAT_JIKKOU_MEISAI
(K_NO     VARCHAR(20),
 H_DATE   DATE,
 L_KUBUN  SMALLINT,
 M_KUBUN  SMALLINT,
 S_KUBUN  SMALLINT,
 KAMOKU   SMALLINT,
 T_NAME01 VARCHAR(50),
 T_NAME02 VARCHAR(50),
 TAN      VARCHAR(12),
 T_CD_2   INTEGER,
 J_KAZU   DOUBLE PRECISION,
 M_KAZU   DOUBLE PRECISION,
 KIN_01   DOUBLE PRECISION,
 KIN_02   DOUBLE PRECISION,
 E_DATE04 DATE);
CREATE DESCENDING INDEX DAT_JIKKOU_MEISAI_H_DATE ON DAT_JIKKOU_MEISAI (H_DATE);

-- Purchase lines (another program's), newest first by purchase date.
CREATE TABLE DAT_MEISAI03
(K_NO     VARCHAR(20),
 E_DATE   DATE,
 KAMOKU   SMALLINT,
 NAME01   VARCHAR(50),
 NAME02   VARCHAR(50),
 TANI     VARCHAR(12),
 T_CD_2   INTEGER,
 J_KAZU   DOUBLE PRECISION,
 M_KAZU   DOUBLE PRECISION,
 KIN_01   DOUBLE PRECISION,
 KIN_02   DOUBLE PRECISION,
 E_DATE04 DATE);
CREATE DESCENDING INDEX DAT_MEISAI03_E_DATE ON DAT_MEISAI03 (E_DATE);

-- The stored column mapping of the file import, one for every workstation: field position CD to target CD2.
CREATE TABLE CMV_M
(CD  SMALLINT,
 CD2 SMALLINT);
