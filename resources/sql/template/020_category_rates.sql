-- The asset categories the program brings carry their expected residual rate as the category
-- dialog writes a rate, with four decimals ("5.0000" where they held "5"), so that the asset list
-- and the depreciation report show the program's categories and the user's in one form. A card
-- that took such a category holds the same rate, written the same way.
--
-- Only the program's own categories are touched, and only while they still hold the rate they
-- came with; a rate the user typed stays as it was typed. The script suits the template and year
-- files of every earlier version alike.

UPDATE TBL_GLInfo SET GLI_YJJCZL = '5.0000'
 WHERE GLI_YJJCZL = '5'
   AND GLI_GDZCType IN (SELECT KND_ID FROM TBL_Kind
                         WHERE KND_Index = 2 AND KND_Value = '5'
                           AND KND_Name IN ('房屋及建筑物', '机器设备', '运输设备', '电子设备', '办公设备'));

UPDATE TBL_Kind SET KND_Value = '5.0000'
 WHERE KND_Index = 2 AND KND_Value = '5'
   AND KND_Name IN ('房屋及建筑物', '机器设备', '运输设备', '电子设备', '办公设备');
