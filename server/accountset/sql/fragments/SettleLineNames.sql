-- The names of a settlement line's partners, account, offices, staff,
-- department, warehouse, item and check-item values, as the settlement
-- line providers list them (outer list of SettleLineNameJoins.sql).
       CustCode, CustName, CustSName, ItCustBalance, ItAcctCode, ItAcctDesc, ACItemFormat,
       SOName, EmpCode, EmpName, SuppCode, SuppName, DeptCode,
       DeptName, WHName, ItPartCode, ItPartDesc, DefRef1Code, DefRef1Name, DefRef2Code, DefRef2Name, DefRef3Code,
       DefRef3Name, DefRef4Code, DefRef4Name, DefRef5Code, DefRef5Name, DefRef6Code, DefRef6Name, DefRef7Code,
       DefRef7Name, DefRef8Code, DefRef8Name
