-- The program's users, shared by every account set.
CREATE TABLE TBL_User (
  USR_Id      INTEGER PRIMARY KEY AUTOINCREMENT,
  USR_Name    TEXT NOT NULL,
  USR_Desc    TEXT NOT NULL DEFAULT '',
  USR_Auth    INTEGER NOT NULL DEFAULT 2,
  USR_Pwd     TEXT NOT NULL DEFAULT '',
  USR_Default INTEGER NOT NULL DEFAULT 0,
  USR_Display INTEGER NOT NULL DEFAULT 1
);

-- One user per role, shown at logon with an empty password; 管理员 is preselected the first time.
INSERT INTO TBL_User (USR_Id, USR_Name, USR_Desc, USR_Auth, USR_Pwd, USR_Default, USR_Display) VALUES
  (1, '管理员', '系统管理员', 1, '', 1, 1),
  (2, '输入员', '凭证输入', 2, '', 0, 1),
  (3, '审核员', '凭证审核', 3, '', 0, 1),
  (4, '主管', '会计主管', 4, '', 0, 1);
