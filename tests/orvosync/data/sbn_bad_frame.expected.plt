OziExplorer Track Point File Version 2.1
WGS 84
Altitude is in Feet
Reserved 3
0,2,255,ComplimentsOfGPSBabel,0,0,2,8421376
0
42.500000,-71.250000,1,149.8,45140.5868895,,
42.500040,-71.249900,0,150.6,45140.5869010,,
