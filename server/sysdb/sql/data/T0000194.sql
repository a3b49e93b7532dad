INSERT INTO T0000194 (DataID, DataDesc) VALUES (0, '新账套模板数据');
