select T1.Rwid, T1.NoteCode,T2. EnumValue as NoteStyleMC,
 T3.EnumValue as NoteStateMC, T1.RZDate,T1.CPDate,
 T1.DQDate,T1.Usance,T1.NoteMoney,T1.InterestRate,T1.Payer
 from YS_Note T1 
 left outer join JC_EnumDict T2 on T1.NoteStyle = T2.EnumID
 left outer join JC_EnumDict T3 on T1.NoteState = T3.EnumID
 where 1=1  and (year(T1.RZDate)*100+month(T1.RZDate))>=202511 and (year(T1.RZDate)*100+month(T1.RZDate))<=202602 and NoteCode>='A''1' and NoteCode<='B' and NoteStyle=501